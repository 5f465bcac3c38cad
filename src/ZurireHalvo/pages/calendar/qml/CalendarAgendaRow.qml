import QtQuick
import Halvo.Design

// One event of the day: a divider after the first, then the row of its kind.
Column {
    id: entry
    required property var page
    required property var model
    required property int index

    Rectangle {
        visible: !entry.model.first
        x: 120
        width: entry.width - 120
        height: 1
        color: HalvoPalette.rule
    }
    Loader {
        width: entry.width
        sourceComponent: entry.model.kind === "shot" ? shotRow : entry.model.kind === "callSheet" ? sheetRow : planRow
    }
    Component { id: shotRow; CalendarShotRow { row: entry.model; page: entry.page } }
    Component { id: sheetRow; CalendarSheetRow { row: entry.model; page: entry.page } }
    Component { id: planRow; CalendarPlanRow { row: entry.model; page: entry.page } }
}
