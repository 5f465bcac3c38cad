import QtQuick
import Halvo.Design
import Halvo.Pages

// The people of the day, the background table and the background notes with their total.
Column {
    id: tab
    property CallSheetWorkspace workspace
    readonly property bool en: workspace.english

    spacing: 20

    CallPanel {
        width: parent.width
        title: tab.en ? "Halvo & cast" : "剧组与演员"
        CallSheetSyncButton {
            projectId: tab.workspace.projectId
            sheetId: tab.workspace.sheetId
        }
        CallNote {
            text: tab.en ? "Sync added, changed and deleted project people; merge duplicate rows with a confirmed identity. Keep day-only people, manual contacts and daily arrangements. Conflicting arrangements are retained in person notes when merging."
                         : "同步项目人员的新增、修改和删除；合并来源明确的重复记录。本单独立添加的人员、手改联系方式和当天安排保留；合并时不同的安排保存在人员备注。"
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
            text: tab.en ? "Add person" : "添加人员"
            enabled: HalvoEnv.projectEditable
            onClicked: tab.workspace.addPerson()
        }
    }
    RowTableEditor {
        width: parent.width
        workspace: tab.workspace
        table: "backgroundRow"
        rows: tab.workspace.backgroundRows
        title: tab.en ? "Background & atmosphere" : "群众演员／背景人物"
    }
    CallPanel {
        width: parent.width
        title: tab.en ? "Background notes & total" : "群众演员补充"
        CallFieldInput {
            width: parent.width
            workspace: tab.workspace
            key: "background"
            multiline: true
            title: tab.en ? "Background notes" : "群众演员补充说明"
        }
        CallFieldInput {
            width: parent.width
            workspace: tab.workspace
            key: "backgroundTotal"
            title: tab.en ? "Total extras (blank totals the rows)" : "总数（留空时自动合计）"
        }
        CallNote {
            objectName: "call-background-total"
            visible: text.length > 0
            color: HalvoPalette.ink
            text: tab.workspace.backgroundTotalLine
        }
    }
}
