import QtQuick
import Halvo.Design
import Halvo.Pages

// The timed running order of the day, then the advance schedule and its notes.
Column {
    id: tab
    property CallSheetWorkspace workspace
    readonly property var t: workspace.texts

    spacing: 20

    Text {
        width: parent.width
        text: tab.t.runningOrderNote
        font: HalvoType.body
        color: HalvoPalette.muted
        wrapMode: Text.Wrap
    }
    Repeater {
        model: tab.workspace.plans
        PlanCard {
            required property var model
            width: tab.width
            workspace: tab.workspace
            plan: model
        }
    }
    HalvoQuietButtonStyle {
        objectName: "call-add-plan"
        text: tab.t.addScheduleEntry
        enabled: HalvoEnv.projectEditable
        onClicked: tab.workspace.addPlan()
    }
    RowTableEditor {
        width: parent.width
        workspace: tab.workspace
        table: "advanceRow"
        rows: tab.workspace.advanceRows
        title: tab.t.advanceSchedule
    }
    CallPanel {
        width: parent.width
        title: tab.t.advanceScheduleNotes
        CallFieldInput {
            width: parent.width
            workspace: tab.workspace
            key: "advanceSchedule"
            kind: "advanceSchedule"
            multiline: true
            title: tab.t.advanceScheduleNotes
        }
    }
}
