import QtQuick
import Halvo.Design

// A section without a card: an optional symbol in a 24-wide gutter beside the title (20 pt
// semibold, a heading for accessibility) and the content, 14 apart; 8 above and below.
Item {
    id: section
    property string title
    property string icon
    default property alias content: body.data

    implicitWidth: 320
    implicitHeight: Math.max(column.implicitHeight, icon.length > 0 ? 24 : 0) + 16

    Item {
        id: gutter
        visible: section.icon.length > 0
        y: 8
        width: 24
        height: Math.max(24, titleText.implicitHeight)
        HalvoSymbol {
            anchors.centerIn: parent
            name: section.icon
            size: 16
            color: HalvoPalette.muted
        }
    }
    Column {
        id: column
        x: gutter.visible ? 24 + 16 : 0
        y: 8
        width: section.width - x
        spacing: 14
        Text {
            id: titleText
            width: parent.width
            text: section.title
            font: HalvoType.font(20, HalvoType.Semibold)
            color: HalvoPalette.ink
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Column {
            id: body
            width: parent.width
            spacing: 12
        }
    }
}
