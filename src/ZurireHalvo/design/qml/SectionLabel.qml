import QtQuick
import Halvo.Design

// The title row of a card or list section, with an optional trailing count or note
// (`hasTrailing` false = none; an empty trailing text still counts as present).
Item {
    id: label
    property string title
    property string trailing
    property bool hasTrailing: trailing.length > 0

    implicitWidth: titleText.implicitWidth + (hasTrailing ? 8 + trailingText.implicitWidth : 0)
    implicitHeight: Math.max(titleText.implicitHeight, hasTrailing ? trailingText.implicitHeight : 0)

    Text {
        id: titleText
        text: label.title
        font: HalvoType.font(14, HalvoType.Semibold)
        color: HalvoPalette.ink
        width: Math.min(implicitWidth, label.width - (label.hasTrailing ? trailingText.implicitWidth + 8 : 0))
        elide: Text.ElideRight
    }
    HalvoFigures {
        id: trailingText
        visible: label.hasTrailing
        text: label.trailing
        font: HalvoType.caption
        color: HalvoPalette.muted
        anchors.right: parent.right
        anchors.baseline: titleText.baseline
    }
}
