import QtQuick
import Halvo.Design

// What a list shows when it is empty: a light illustrative symbol, a title and a subtitle
// (at most 460 wide), 40 above and below; no background of its own.
Item {
    id: empty
    property string title
    property string subtitle
    property string icon

    implicitWidth: 460
    implicitHeight: column.implicitHeight + 80

    Column {
        id: column
        y: 40
        width: parent.width
        spacing: 18
        HalvoSymbol {
            name: empty.icon
            size: 32
            color: HalvoPalette.link
        }
        Text {
            width: parent.width
            text: empty.title
            font: HalvoType.font(20, HalvoType.Medium)
            color: HalvoPalette.ink
            wrapMode: Text.Wrap
        }
        Text {
            width: Math.min(parent.width, 460)
            text: empty.subtitle
            font: HalvoType.body
            color: HalvoPalette.muted
            wrapMode: Text.Wrap
        }
    }
}
