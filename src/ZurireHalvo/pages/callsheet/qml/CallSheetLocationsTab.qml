import QtQuick
import Halvo.Design
import Halvo.Pages

// The sheet's locations as plain fields (name and address) and the transport notes.
Column {
    id: tab
    property CallSheetWorkspace workspace
    readonly property bool en: workspace.english

    spacing: 20

    Repeater {
        model: tab.workspace.sites
        CallPanel {
            id: site
            required property var model
            width: tab.width
            title: model.title
            CallFieldInput {
                width: parent.width; workspace: tab.workspace; key: site.model.nameKey; kind: "siteName"
                title: tab.en ? "Location name" : "场地名称"
            }
            CallFieldInput {
                width: parent.width; workspace: tab.workspace; key: site.model.addressKey; kind: "address"
                title: tab.en ? "Shoot address, including city" : "拍摄地址（含城市）"
            }
            CallRemoveButton {
                visible: !site.model.primary
                text: tab.en ? "Remove location" : "移除此地点"
                onClicked: tab.workspace.requestRemoval("site", site.model.id)
            }
        }
    }
    HalvoQuietButtonStyle {
        objectName: "call-add-location"
        text: tab.en ? "Add location" : "添加地点"
        enabled: HalvoEnv.projectEditable
        onClicked: tab.workspace.addSite()
    }
    CallPanel {
        width: parent.width
        title: tab.en ? "Locations & transport" : "场地与交通"
        Repeater {
            model: tab.workspace.catalog("transport")
            CallFieldInput {
                required property var modelData
                width: parent.width
                workspace: tab.workspace
                key: modelData.key
                title: modelData.title
                multiline: modelData.multiline
            }
        }
    }
}
