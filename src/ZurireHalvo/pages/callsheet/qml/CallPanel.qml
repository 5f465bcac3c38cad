import QtQuick
import Halvo.Design

// A titled group of inputs: a padded card (radius 16, 20 padding) or, when `open`, the bare column.
Rectangle {
    id: panel
    property string title
    property bool open: false
    default property alias content: body.data

    implicitHeight: column.implicitHeight + (open ? 0 : 40)
    radius: 16
    color: open ? "transparent" : HalvoPalette.card
    border.width: open ? 0 : 1
    border.color: HalvoPalette.rule

    Column {
        id: column
        x: panel.open ? 0 : 20
        y: panel.open ? 0 : 20
        width: panel.width - 2 * x
        spacing: 16
        Text {
            width: parent.width
            visible: panel.title.length > 0
            text: panel.title
            font: HalvoType.heading
            color: HalvoPalette.ink
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Column {
            id: body
            width: parent.width
            spacing: 16
        }
    }
}
