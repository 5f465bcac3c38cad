import QtQuick
import QtQuick.Controls.Basic
import Halvo.Design

// The chosen day: its title, the summary and previous / next day, then the open-day card or the
// day's events in time order.
HalvoPageArrival {
    id: agenda
    required property var page
    readonly property var t: page.texts

    objectName: "calendar-agenda"
    implicitHeight: body.implicitHeight

    Column {
        id: body
        width: agenda.width
        spacing: 16
        Column {
            width: parent.width
            spacing: 4
            Text {
                objectName: "calendar-day-title"
                width: parent.width
                text: agenda.page.dayTitle
                font: HalvoType.font(20, HalvoType.Semibold)
                color: HalvoPalette.ink
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "calendar-day-summary"
                width: parent.width
                text: agenda.page.summary
                font: HalvoType.label
                color: HalvoPalette.muted
                wrapMode: Text.Wrap
            }
            Row {
                Repeater {
                    model: [{"name": "calendar-previous-day", "glyph": "back", "text": agenda.t.previousDay, "step": -1},
                            {"name": "calendar-next-day", "glyph": "next", "text": agenda.t.nextDay, "step": 1}]
                    HalvoInlineButtonStyle {
                        required property var modelData
                        objectName: modelData.name
                        width: 44
                        height: 44
                        Accessible.name: modelData.text
                        ToolTip.visible: hovered
                        ToolTip.text: modelData.text
                        contentItem: Item { HalvoShellIcon { anchors.centerIn: parent; glyph: parent.parent.modelData.glyph } }
                        onClicked: agenda.page.moveDay(modelData.step)
                    }
                }
            }
        }
        Rectangle {
            objectName: "calendar-agenda-card"
            width: parent.width
            height: (agenda.page.dayEmpty ? emptyDay.implicitHeight + 48 : rows.implicitHeight)
            color: HalvoPalette.card
            radius: 24
            border.color: HalvoPalette.rule
            Column {
                id: emptyDay
                visible: agenda.page.dayEmpty
                x: 24
                y: 24
                width: parent.width - 48
                spacing: 10
                HalvoShellLabelStyle { width: parent.width; glyph: "calendar"; title: agenda.t.emptyTitle; font: HalvoType.emphasis }
                Text { width: parent.width; text: agenda.t.emptyText; color: HalvoPalette.muted; font: HalvoType.body; wrapMode: Text.Wrap }
                HalvoQuietButtonStyle {
                    objectName: "calendar-empty-schedule"
                    visible: agenda.page.offersDaySchedule
                    text: agenda.t.emptySchedule
                    Accessible.name: text
                    enabled: !agenda.page.loadFailed
                    onClicked: agenda.page.beginSchedule("")
                }
            }
            Column {
                id: rows
                visible: !agenda.page.dayEmpty
                width: parent.width
                Repeater {
                    model: agenda.page.agenda
                    delegate: CalendarAgendaRow { width: rows.width; page: agenda.page }
                }
            }
        }
    }
}
