import QtQuick
import Halvo.Design
import Halvo.Pages

// The people of the day, the background table and the background notes with their total.
Column {
    id: tab
    property CallSheetWorkspace workspace
    readonly property var t: workspace.texts

    spacing: 20

    CallPanel {
        width: parent.width
        title: tab.t.castPanel
        CallSheetSyncButton {
            projectId: tab.workspace.projectId
            sheetId: tab.workspace.sheetId
        }
        CallNote {
            text: tab.t.syncNote
        }
        Repeater {
            model: tab.workspace.people
            // Forty rows stay light to lay out and to draw: a row out of view keeps its place
            // but is not drawn.
            Item {
                id: entry
                required property var model
                width: parent.width
                height: row.implicitHeight
                CallInView { id: inView; target: entry }
                Column {
                    id: row
                    visible: inView.shown
                    width: parent.width
                    spacing: 8
                    PersonRow {
                        width: parent.width
                        workspace: tab.workspace
                        person: entry.model
                    }
                    Rectangle { width: parent.width; height: 1; color: HalvoPalette.rule }
                }
            }
        }
        HalvoQuietButtonStyle {
            objectName: "call-add-person"
            text: tab.t.addPerson
            enabled: HalvoEnv.projectEditable
            onClicked: tab.workspace.addPerson()
        }
    }
    RowTableEditor {
        width: parent.width
        workspace: tab.workspace
        table: "backgroundRow"
        rows: tab.workspace.backgroundRows
        title: tab.t.backgroundPanel
    }
    CallPanel {
        width: parent.width
        title: tab.t.backgroundNotesPanel
        CallFieldInput {
            width: parent.width
            workspace: tab.workspace
            key: "background"
            multiline: true
            title: tab.t.backgroundNotes
        }
        CallFieldInput {
            width: parent.width
            workspace: tab.workspace
            key: "backgroundTotal"
            title: tab.t.backgroundTotal
        }
        CallNote {
            objectName: "call-background-total"
            visible: text.length > 0
            color: HalvoPalette.ink
            text: tab.workspace.backgroundTotalLine
        }
    }
}
