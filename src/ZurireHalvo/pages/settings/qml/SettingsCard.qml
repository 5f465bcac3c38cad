import QtQuick
import Halvo.Design
import Halvo.Pages

// A settings section on a card: the symbol in a 24-wide gutter beside the title and content.
Rectangle {
    id: card
    property string title
    property string icon
    default property alias content: body.data

    implicitHeight: Math.max(column.implicitHeight, 26) + 48
    height: implicitHeight
    radius: 24
    color: HalvoPalette.card
    border.width: 1
    border.color: HalvoPalette.rule

    HalvoSymbol { x: 24; y: 26; name: card.icon; size: 18; color: HalvoPalette.muted }
    Column {
        id: column
        x: 24 + 24 + 16
        y: 24
        width: card.width - x - 24
        spacing: 14
        Text {
            width: parent.width
            text: card.title
            font: HalvoType.emphasis
            color: HalvoPalette.ink
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Column {
            id: body
            width: parent.width
            spacing: 14
        }
    }
}
