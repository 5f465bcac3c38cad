import QtQuick
import Halvo.Design
import Halvo.Pages

// General reminders, the department instructions and the day's separate memos.
Column {
    id: tab
    property CallSheetWorkspace workspace
    readonly property bool en: workspace.english

    spacing: 20

    CallPanel {
        width: parent.width
        title: tab.en ? "General reminders" : "通用提醒"
        CallFieldInput {
            width: parent.width; workspace: tab.workspace; key: "notes"; multiline: true
            title: tab.en ? "Additional instructions" : "其他通告"
        }
    }
    CallPanel {
        width: parent.width
        title: tab.en ? "Department instructions" : "各部门特别指示"
        HalvoExpandableGroup {
            id: instructions
            width: parent.width
            identity: "call-department-instructions"
            label: tab.en ? "Edit department instructions" : "编辑各部门特别指示"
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
                title: tab.en ? "Note text" : "备注内容"
            }
            CallRemoveButton {
                text: tab.en ? "Remove note" : "移除此备注"
                onClicked: tab.workspace.requestRemoval("memo", memo.model.id)
            }
        }
    }
    Text {
        visible: tab.workspace.memos.count === 0
        width: parent.width
        text: tab.en ? "Add separate notes for meals, wardrobe, props or on-set reminders." : "将餐饮、服装、道具或现场提醒分条记录。"
        font: HalvoType.body
        color: HalvoPalette.muted
        wrapMode: Text.Wrap
    }
    HalvoQuietButtonStyle {
        objectName: "call-add-note"
        text: tab.en ? "Add note" : "添加一条备注"
        enabled: HalvoEnv.projectEditable
        onClicked: tab.workspace.addMemo()
    }
}
