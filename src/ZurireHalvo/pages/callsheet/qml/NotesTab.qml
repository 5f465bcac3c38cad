import QtQuick
import Halvo.Design
import Halvo.Pages

// General reminders, the department instructions and the day's separate memos.
Column {
    id: tab
    property CallSheetWorkspace workspace
    readonly property var t: workspace.texts

    spacing: 20

    CallPanel {
        width: parent.width
        title: tab.t.generalReminders
        CallFieldInput {
            width: parent.width; workspace: tab.workspace; key: "notes"; multiline: true
            title: tab.t.additionalInstructions
        }
    }
    CallPanel {
        width: parent.width
        title: tab.t.departmentInstructions
        HalvoExpandableGroup {
            id: instructions
            width: parent.width
            identity: "call-department-instructions"
            label: tab.t.editDepartmentInstructions
            CallCatalogGrid {
                width: parent.width
                workspace: tab.workspace
                fields: instructions.expanded ? tab.workspace.catalog("instructions") : []
            }
        }
    }
    Repeater {
        model: tab.workspace.memos
        CallPanel {
            id: memo
            required property var model
            width: tab.width
            title: model.title
            CallFieldInput {
                width: parent.width; workspace: tab.workspace; key: memo.model.key; kind: "notes"; multiline: true
                title: tab.t.noteText
            }
            CallRemoveButton {
                text: tab.t.removeNote
                onClicked: tab.workspace.requestRemoval("memo", memo.model.id)
            }
        }
    }
    Text {
        visible: tab.workspace.memos.count === 0
        width: parent.width
        text: tab.t.notesHint
        font: HalvoType.body
        color: HalvoPalette.muted
        wrapMode: Text.Wrap
    }
    HalvoQuietButtonStyle {
        objectName: "call-add-note"
        text: tab.t.addNote
        enabled: HalvoEnv.projectEditable
        onClicked: tab.workspace.addMemo()
    }
}
