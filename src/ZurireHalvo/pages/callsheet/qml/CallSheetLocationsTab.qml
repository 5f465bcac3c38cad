import QtQuick
import Halvo.Design
import Halvo.Pages

// The locations-and-weather tab of the call sheet workspace: the hint, "Add location", one card
// per location and the transport panel. The workspace view hands it the lookups it keeps.
Column {
    id: tab
    property CallSheetWorkspace workspace
    property CallSheetLookups lookups
    readonly property alias model: sheetLocations
    readonly property string language: workspace && workspace.store ? workspace.store.preferences.language : ""

    spacing: 20
    HalvoEnv.projectEditable: sheetLocations.editable

    CallSheetLocations {
        id: sheetLocations
        workspace: tab.workspace
        lookups: tab.lookups
    }

    Text {
        width: parent.width
        text: sheetLocations.texts.intro
        font: HalvoType.body
        color: HalvoPalette.muted
        wrapMode: Text.Wrap
    }
    HalvoQuietButtonStyle {
        objectName: "call-add-location"
        glyph: "add"
        text: sheetLocations.texts.add
        enabled: sheetLocations.editable
        Accessible.name: text
        onClicked: sheetLocations.addLocation()
    }
    Repeater {
        model: sheetLocations.sites
        delegate: LocationCard {
            required property var model
            required property string id
            width: tab.width
            locations: sheetLocations
            siteId: id
            site: model
        }
    }
    CallPanel {
        width: tab.width
        title: sheetLocations.texts.transport
        Repeater {
            // Rebuilt when the language changes, never per keystroke.
            model: { tab.language; return tab.workspace ? tab.workspace.catalog("transport") : [] }
            delegate: CallFieldInput {
                required property var modelData
                width: parent.width
                workspace: tab.workspace
                key: modelData.key
                kind: modelData.key
                title: modelData.title
                multiline: modelData.multiline
            }
        }
    }
}
