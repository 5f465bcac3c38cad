import QtQuick
import Halvo.Design
import Halvo.Pages

// One running-order entry, always shown in full.
CallPanel {
    id: card
    property CallSheetWorkspace workspace
    property var plan
    readonly property var t: workspace.texts

    title: plan.title
    CallColumns {
        id: times
        width: parent.width
        CallFieldInput {
            width: times.columnWidth; workspace: card.workspace; key: card.plan.prefix + "start"; kind: "generalCall"
            title: card.t.planStart
        }
        CallFieldInput {
            width: times.columnWidth; workspace: card.workspace; key: card.plan.prefix + "duration"
            title: card.t.planDuration
        }
    }
    CallNote {
        visible: card.plan.startWarning
        color: HalvoPalette.warning
        font: HalvoType.body
        text: card.t.planStartWarning
    }
    CallNote {
        visible: card.plan.durationWarning
        color: HalvoPalette.warning
        font: HalvoType.body
        text: card.t.planDurationWarning
    }
    HalvoValueMenu {
        width: parent.width
        title: card.t.planSite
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
        title: card.t.address
    }
    CallFieldInput {
        width: parent.width; workspace: card.workspace; key: card.plan.prefix + "people"
        title: card.t.people
    }
    CallFieldInput {
        width: parent.width; workspace: card.workspace; key: card.plan.prefix + "event"
        title: card.t.event
    }
    CallCatalogGrid {
        width: parent.width
        workspace: card.workspace
        fields: card.workspace.catalog("plan:" + card.plan.id)
    }
    CallFieldInput {
        width: parent.width; workspace: card.workspace; key: card.plan.prefix + "notes"; multiline: true
        title: card.t.scheduleNotes
    }
    CallRemoveButton {
        text: card.t.removeEntry
        onClicked: card.workspace.requestRemoval("plan", card.plan.id)
    }
}
