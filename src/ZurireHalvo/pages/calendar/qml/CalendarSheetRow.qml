import QtQuick
import QtQuick.Controls.Basic
import Halvo.Design

// A call sheet at its call time: project, the button that opens it, its location and address,
// and the menu with Edit and Export PDF.
Item {
    id: sheetRow
    required property var row
    required property var page
    readonly property var t: page.texts

    objectName: "calendar-sheet-" + row.sheetID
    implicitHeight: Math.max(times.implicitHeight, main.implicitHeight) + 36

    CalendarTimeColumn { id: times; x: 18; y: 18; start: sheetRow.row.startText; detail: sheetRow.row.endText; detailFont: HalvoType.caption }
    Column {
        id: main
        x: 18 + 88 + 14
        y: 18
        width: sheetRow.width - x - 18 - 44 - 14
        spacing: 8
        Text {
            width: parent.width; text: sheetRow.row.context; font: HalvoType.caption; color: HalvoPalette.muted
            wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight
        }
        HalvoRowButtonStyle {
            objectName: "calendar-open-sheet-" + sheetRow.row.sheetID
            width: parent.width
            Accessible.name: sheetRow.row.title
            ToolTip.visible: hovered
            ToolTip.text: sheetRow.t.openCallSheet
            contentItem: Text { text: "▤  " + sheetRow.row.title; font: HalvoType.emphasis; color: HalvoPalette.ink; elide: Text.ElideRight; verticalAlignment: Text.AlignVCenter }
            onClicked: sheetRow.page.openCallSheet(sheetRow.row.sheetID)
        }
        Text {
            visible: sheetRow.row.location.length > 0
            width: parent.width; text: sheetRow.row.location; font: HalvoType.label; color: HalvoPalette.ink
            wrapMode: Text.Wrap; maximumLineCount: 3; elide: Text.ElideRight
        }
        Text {
            visible: sheetRow.row.address.length > 0
            width: parent.width; text: sheetRow.row.address; font: HalvoType.caption; color: HalvoPalette.muted
            wrapMode: Text.Wrap; maximumLineCount: 3; elide: Text.ElideRight
        }
    }
    HalvoInlineButtonStyle {
        objectName: "calendar-sheet-menu-" + sheetRow.row.sheetID
        x: sheetRow.width - 18 - 44
        y: 18
        width: 44
        height: 44
        Accessible.name: sheetRow.t.sheetActions
        contentItem: Item { HalvoShellIcon { anchors.centerIn: parent; glyph: "more" } }
        onClicked: menu.popup(0, height)
        HalvoMenu {
            id: menu
            HalvoMenuItem { objectName: "calendar-menu-edit-sheet"; text: sheetRow.t.editCallSheet; onTriggered: sheetRow.page.openCallSheet(sheetRow.row.sheetID) }
            HalvoMenuItem { objectName: "calendar-menu-export-sheet"; text: sheetRow.t.exportPdf; onTriggered: sheetRow.page.exportCallSheet(sheetRow.row.sheetID) }
        }
    }
}
