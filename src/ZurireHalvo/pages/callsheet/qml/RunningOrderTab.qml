import QtQuick
import Halvo.Design
import Halvo.Pages

// The timed running order of the day, then the advance schedule and its notes.
Column {
    id: tab
    property CallSheetWorkspace workspace
    readonly property bool en: workspace.english

    spacing: 20

    Text {
        width: parent.width
        text: tab.en ? "Entries with a valid start appear in Calendar automatically. Duration is optional; no end time is invented. Edits and removals update the calendar."
                     : "每项填写开始时间后自动进入日历；时长可留空，不会虚构结束时间。修改和删除会直接更新日历。"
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
        text: tab.en ? "Add schedule entry" : "添加时间安排"
        enabled: HalvoEnv.projectEditable
        onClicked: tab.workspace.addPlan()
    }
    RowTableEditor {
        width: parent.width
        workspace: tab.workspace
        table: "advanceRow"
        rows: tab.workspace.advanceRows
        title: tab.en ? "Advance schedule" : "后续拍摄安排"
    }
    CallPanel {
        width: parent.width
        title: tab.en ? "Advance schedule notes" : "后续拍摄补充说明"
        CallFieldInput {
            width: parent.width
            workspace: tab.workspace
            key: "advanceSchedule"
            kind: "advanceSchedule"
            multiline: true
            title: tab.en ? "Advance schedule notes" : "后续拍摄补充说明"
        }
    }
}
