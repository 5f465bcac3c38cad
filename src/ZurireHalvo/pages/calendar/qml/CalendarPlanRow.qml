import QtQuick
import Halvo.Design

// A running-order entry of a call sheet: the whole row opens the sheet on its running order.
HalvoRowButtonStyle {
    id: planRow
    required property var row
    required property var page

    objectName: "calendar-plan-" + row.id
    Accessible.name: row.accessibleName
    implicitHeight: Math.max(times.implicitHeight, main.implicitHeight) + 36
    onClicked: page.openPlan(row.sheetID)

    contentItem: Item {
        CalendarTimeColumn { id: times; x: 18; y: 18; start: planRow.row.startText; detail: planRow.row.endText; detailFont: HalvoType.caption }
        Column {
            id: main
            x: 18 + 88 + 14
            y: 18
            width: planRow.width - x - 18 - 20 - 14
            spacing: 6
            Text { width: parent.width; text: planRow.row.context; font: HalvoType.caption; color: HalvoPalette.muted; elide: Text.ElideRight }
            Text { width: parent.width; text: planRow.row.title; font: HalvoType.emphasis; color: HalvoPalette.ink; wrapMode: Text.Wrap }
            Text { visible: planRow.row.address.length > 0; width: parent.width; text: planRow.row.address; font: HalvoType.label; color: HalvoPalette.ink; wrapMode: Text.Wrap }
            Text { visible: planRow.row.people.length > 0; width: parent.width; text: planRow.row.people; font: HalvoType.caption; color: HalvoPalette.muted; wrapMode: Text.Wrap }
            Text {
                visible: planRow.row.notes.length > 0; width: parent.width; text: planRow.row.notes; font: HalvoType.caption
                color: HalvoPalette.muted; wrapMode: Text.Wrap; maximumLineCount: 3; elide: Text.ElideRight
            }
        }
        Text { x: planRow.width - 18 - 20; y: 18; text: "▤"; font: HalvoType.body; color: HalvoPalette.link }
    }
}
