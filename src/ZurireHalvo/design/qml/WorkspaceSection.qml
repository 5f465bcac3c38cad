import QtQuick
import Halvo.Design

// A section title line with an optional detail (at most 2 lines) at the trailing edge.
Item {
    id: section
    property string title
    property string detail

    // read as one line: the title, then its detail (a count alone says nothing)
    Accessible.role: Accessible.StaticText
    Accessible.name: detail.length > 0 ? title + ": " + detail : title

    implicitWidth: titleText.implicitWidth + (detail.length > 0 ? 12 + detailText.implicitWidth : 0)
    implicitHeight: Math.max(titleText.implicitHeight, detail.length > 0 ? detailText.implicitHeight : 0)

    Text {
        id: titleText
        Accessible.ignored: true
        text: section.title
        font: HalvoType.emphasis
        color: HalvoPalette.ink
        width: Math.min(implicitWidth, section.width)
        elide: Text.ElideRight
    }
    Text {
        id: detailText
        Accessible.ignored: true
        visible: section.detail.length > 0
        text: section.detail
        font: HalvoType.caption
        color: HalvoPalette.muted
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignRight
        width: Math.min(implicitWidth, Math.max(0, section.width - titleText.width - 12))
        anchors.right: parent.right
        anchors.baseline: titleText.baseline
    }
}
