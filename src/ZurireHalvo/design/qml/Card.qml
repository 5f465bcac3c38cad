import QtQuick
import Halvo.Design

// The rounded surface that holds a section: optional title row, then the content, 16 apart,
// 24 from every edge; card fill with a 1 pt rule outline, radius 24.
Rectangle {
    id: card
    property string title
    property bool hasTitle: title.length > 0
    default property alias content: body.data

    implicitWidth: 320
    implicitHeight: column.implicitHeight + 48
    radius: 24
    color: HalvoPalette.card
    border.width: 1
    border.color: HalvoPalette.rule

    Column {
        id: column
        x: 24
        y: 24
        width: card.width - 48
        spacing: 16
        SectionLabel {
            visible: card.hasTitle
            width: parent.width
            title: card.title
        }
        Column {
            id: body
            width: parent.width
            spacing: 16
        }
    }
}
