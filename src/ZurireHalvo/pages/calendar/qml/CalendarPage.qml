import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design
import Halvo.Shell
import Halvo.Pages

// The calendar: heading with "Schedule a shot", the toolbar (project filter, month / day switch,
// Today), then the month grid beside the chosen day's running order, or the day alone.
Item {
    id: page
    required property var shell
    property string routeKey
    readonly property alias model: cal
    readonly property alias scheduleSheet: scheduleSheet
    // The call sheet editor window a row opened last.
    property var lastEditor: null
    readonly property var t: cal.texts

    objectName: "page-calendar"

    CalendarPageModel { id: cal; store: PageServices.store; shell: page.shell; pageState: page.shell.pageState; width: page.width }

    HalvoPage {
        id: scroll
        objectName: "calendar-scroll"
        anchors.fill: parent
        ColumnLayout {
            width: parent.width
            spacing: 24
            WorkspaceHeading {
                objectName: "calendar-heading"
                Layout.fillWidth: true
                section: page.t.section
                title: page.t.title
                subtitle: page.t.subtitle
                subtitleLines: 2
                HalvoQuietButtonStyle {
                    objectName: "calendar-schedule"
                    glyph: "add"
                    text: page.t.schedule
                    Accessible.name: text
                    enabled: cal.canSchedule
                    onClicked: cal.beginSchedule("")
                }
            }
            CalendarToolbar { Layout.fillWidth: true; page: cal }
            WorkspaceColumns {
                objectName: "calendar-columns"
                visible: cal.mode === 0
                Layout.fillWidth: true
                minimum: 410
                gap: 24
                Column {
                    spacing: 16
                    WorkspaceSection { width: parent.width; title: page.t.monthOverview }
                    KeyedLoader {
                        width: parent.width
                        key: cal.monthKey
                        sourceComponent: Component { HalvoPageArrival { implicitHeight: grid.implicitHeight; CalendarMonthGrid { id: grid; width: parent.width; page: cal } } }
                    }
                    CalendarLegend { width: parent.width; page: cal }
                }
                Column {
                    spacing: 16
                    WorkspaceSection { width: parent.width; title: page.t.dailyOrder }
                    DayAgendaLoader { width: parent.width; active: cal.mode === 0 }
                }
            }
            DayAgendaLoader { Layout.fillWidth: true; active: cal.mode !== 0; visible: active }
        }
    }

    // A piece built anew whenever its key changes, so that it arrives again: the agenda for
    // each chosen day, the month card for each shown month.
    component KeyedLoader: Loader {
        id: loader
        property string key
        onKeyChanged: if (active) { active = false; active = true }
        height: item ? item.implicitHeight : 0
        onLoaded: item.width = Qt.binding(function () { return loader.width })
    }
    component DayAgendaLoader: KeyedLoader {
        key: cal.dayKey
        sourceComponent: Component { CalendarDayAgenda { page: cal } }
    }

    ScheduleSheet {
        id: scheduleSheet
        request: cal.scheduleRequest
        onClosed: cal.endSchedule()
    }

    // A row chose a call sheet: its editor window opens (or comes forward); the windows keep
    // themselves, so the choice is cleared at once.
    Connections {
        target: cal
        function onSelectedCallSheetChanged() {
            const chosen = cal.selectedCallSheet
            if (!chosen.sheetID)
                return
            page.lastEditor = CallSheetEditors.open(chosen.projectID, chosen.sheetID, page)
            cal.closeCallSheet()
        }
    }
}
