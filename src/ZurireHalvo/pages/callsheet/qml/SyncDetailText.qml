import QtQuick
import Halvo.Design
import Halvo.Pages

// A long text, four lines until "Show full text" opens it.
Column {
    id: detail
    property string value
    property var texts
    property bool expanded: false
    property bool toggle: false

    spacing: 4
    TextEdit {
        width: parent.width
        text: detail.value
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.Wrap
        font: HalvoType.body
        color: HalvoPalette.ink
        height: detail.expanded ? implicitHeight : Math.min(implicitHeight, 4 * metrics.lineSpacing)
        clip: true
        FontMetrics { id: metrics; font: HalvoType.body }
    }
    HalvoInlineButtonStyle {
        visible: detail.toggle
        font: HalvoType.caption
        text: detail.expanded ? detail.texts.showLess : detail.texts.showFullText
        onClicked: detail.expanded = !detail.expanded
    }
}
