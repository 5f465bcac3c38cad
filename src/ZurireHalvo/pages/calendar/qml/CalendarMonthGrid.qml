import QtQuick
import QtQuick.Controls.Basic
import Halvo.Design

// The month card: title with previous / next month, weekday labels Monday first, 42 day cells.
// The cells are one Tab stop (the chosen day, else the month's first day); the arrow keys move
// the choice by a day or a week and take the focus along.
Rectangle {
    id: card
    required property var page
    readonly property var t: page.texts

    objectName: "calendar-month-grid"
    color: HalvoPalette.card
    radius: 24
    border.color: HalvoPalette.rule
    implicitHeight: body.implicitHeight + 40
    readonly property int stopIndex: {
        let first = -1
        for (let i = 0; i < days.count; ++i) {
            const cell = days.itemAt(i)
            if (!cell)
                continue
            if (cell.selected)
                return i
            if (first < 0 && cell.inMonth)
                first = i
        }
        return Math.max(0, first)
    }

    // true from an arrow key until the chosen day has taken the focus
    property bool stepping: false
    function step(from, by) {
        const to = from + by
        if (to < 0 || to >= days.count)
            return
        stepping = true
        page.pickDay(to)
        const cell = days.itemAt(stopIndex)
        if (cell)
            cell.forceActiveFocus(Qt.TabFocusReason)
        Qt.callLater(() => { card.stepping = false })
    }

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
                id: days
                model: card.page.cells
                CalendarDayCell {
                    width: grid.cellWidth
                    page: card.page
                    activeFocusOnTab: index === card.stopIndex
                    onStepped: (step) => card.step(index, step)
                    // the chosen day takes the focus along when the arrows moved it
                    onActiveFocusOnTabChanged: if (activeFocusOnTab && card.stepping) forceActiveFocus(Qt.TabFocusReason)
                    Component.onCompleted: if (activeFocusOnTab && card.stepping) forceActiveFocus(Qt.TabFocusReason)
                }
            }
        }
    }
}
