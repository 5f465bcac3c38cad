import QtQuick
import QtQuick.Controls.Basic
import Halvo.Design

// The month card: title with previous / next month, weekday labels Monday first, 42 day cells.
Rectangle {
    id: card
    required property var page
    readonly property var t: page.texts

    objectName: "calendar-month-grid"
    color: HalvoPalette.card
    radius: 24
    border.color: HalvoPalette.rule
    implicitHeight: body.implicitHeight + 40

    Column {
        id: body
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 16
        Row {
            width: parent.width
            Text {
                objectName: "calendar-month-title"
                width: parent.width - 88
                anchors.verticalCenter: parent.verticalCenter
                text: card.page.monthTitle
                font: HalvoType.font(16, HalvoType.Semibold)
                color: HalvoPalette.ink
                elide: Text.ElideRight
            }
            Repeater {
                model: [{"name": "calendar-previous-month", "glyph": "back", "text": card.t.previousMonth, "step": -1},
                        {"name": "calendar-next-month", "glyph": "next", "text": card.t.nextMonth, "step": 1}]
                HalvoInlineButtonStyle {
                    required property var modelData
                    objectName: modelData.name
                    width: 44
                    height: 44
                    Accessible.name: modelData.text
                    ToolTip.visible: hovered
                    ToolTip.text: modelData.text
                    contentItem: Item { HalvoShellIcon { anchors.centerIn: parent; glyph: parent.parent.modelData.glyph } }
                    onClicked: card.page.moveMonth(modelData.step)
                }
            }
        }
        Grid {
            id: grid
            width: parent.width
            columns: 7
            columnSpacing: 6
            rowSpacing: 6
            readonly property real cellWidth: (width - 6 * columnSpacing) / 7
            Repeater {
                model: card.page.weekdays
                Text {
                    required property string modelData
                    width: grid.cellWidth
                    text: modelData
                    font: HalvoType.caption
                    color: HalvoPalette.muted
                    horizontalAlignment: Text.AlignHCenter
                    bottomPadding: 4
                }
            }
            Repeater {
                model: card.page.cells
                CalendarDayCell { width: grid.cellWidth; page: card.page }
            }
        }
    }
}
