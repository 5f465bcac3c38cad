import QtQuick
import Halvo.Design
import Halvo.Pages

// One running-order entry, always shown in full.
CallPanel {
    id: card
    property CallSheetWorkspace workspace
    property var plan
    readonly property bool en: workspace.english

    title: plan.title
    CallColumns {
        id: times
        width: parent.width
        CallFieldInput {
            width: times.columnWidth; workspace: card.workspace; key: card.plan.prefix + "start"; kind: "generalCall"
            title: card.en ? "Start time HH:mm" : "开始时间 HH:mm"
        }
        CallFieldInput {
            width: times.columnWidth; workspace: card.workspace; key: card.plan.prefix + "duration"
            title: card.en ? "Duration, minutes (optional)" : "时长（分钟，可留空）"
        }
    }
    CallNote {
        visible: card.plan.startWarning
        color: HalvoPalette.warning
        font: HalvoType.body
        text: card.en ? "Enter a valid 24-hour time, e.g. 09:15." : "请填写有效的24小时时间，例如09:15。"
    }
    CallNote {
        visible: card.plan.durationWarning
        color: HalvoPalette.warning
        font: HalvoType.body
        text: card.en ? "Leave duration blank or enter 1–10080 whole minutes." : "时长请留空或填写1–10080的整数分钟。"
    }
    HalvoValueMenu {
        width: parent.width
        title: card.en ? "Use a sheet location" : "使用本单地点"
        showsTitle: true
        identity: "call-plan-location-" + card.plan.id
        selection: card.plan.siteID
        options: card.plan.siteOptions
        enabled: HalvoEnv.projectEditable
        onActivated: (value) => card.workspace.setField(card.plan.prefix + "siteID", value)
    }
    TextEdit {
        visible: card.plan.placeShown
        width: parent.width
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.Wrap
        text: card.plan.placeText
        font: HalvoType.body
        color: HalvoPalette.ink
    }
    CallFieldInput {
        visible: !card.plan.placeShown
        width: parent.width; workspace: card.workspace; key: card.plan.prefix + "address"
        title: card.en ? "Address" : "地址"
    }
    CallFieldInput {
        width: parent.width; workspace: card.workspace; key: card.plan.prefix + "people"
        title: card.en ? "People" : "人物"
    }
    CallFieldInput {
        width: parent.width; workspace: card.workspace; key: card.plan.prefix + "event"
        title: card.en ? "Event" : "事件"
    }
    CallCatalogGrid {
        width: parent.width
        workspace: card.workspace
        fields: card.workspace.catalog("plan:" + card.plan.id)
    }
    CallFieldInput {
        width: parent.width; workspace: card.workspace; key: card.plan.prefix + "notes"; multiline: true
        title: card.en ? "Schedule notes" : "计划备注"
    }
    CallRemoveButton {
        text: card.en ? "Remove entry" : "移除此安排"
        onClicked: card.workspace.requestRemoval("plan", card.plan.id)
    }
}
