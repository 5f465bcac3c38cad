import QtQuick
import QtQuick.Layouts
import Halvo.Design

// Why the preview shows nothing: a symbol, a title and what to do instead.
Item {
    id: panel
    property string title
    property string detail

    objectName: "related-preview-unavailable"
    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 60, 560)
        spacing: 16
        HalvoSymbol { Layout.alignment: Qt.AlignHCenter; name: "doc.questionmark"; size: 28 }
        Text {
            objectName: "related-unavailable-title"
            Layout.fillWidth: true
            text: panel.title
            font: HalvoType.emphasis
            color: HalvoPalette.ink
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Text {
            Layout.fillWidth: true
            text: panel.detail
            color: HalvoPalette.muted
            font: HalvoType.body
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
}
