import QtQuick
import Halvo.Design
import Halvo.Pages

// The locations-and-weather tab of the call sheet workspace: the hint, "Add location", one card
// per location and the transport panel.
Column {
    id: tab
    required property CallSheetWorkspace workspace
    required property CallSheetLookups lookups
    readonly property alias model: locations

    spacing: 20
    HalvoEnv.projectEditable: locations.editable

    CallSheetLocations {
        id: locations
        workspace: tab.workspace
        lookups: tab.lookups
    }

    Text {
        width: parent.width
        text: locations.texts.intro
        font: HalvoType.body
        color: HalvoPalette.muted
        wrapMode: Text.Wrap
    }
    HalvoQuietButtonStyle {
        objectName: "call-add-location"
        glyph: "add"
        text: locations.texts.add
        enabled: locations.editable
        Accessible.name: text
        onClicked: locations.addLocation()
    }
    Repeater {
        model: locations.sites
        delegate: LocationCard {
            required property var model
            required property string id
            width: tab.width
            locations: locations
            siteId: id
            site: model
        }
    }
    Card {
        width: tab.width
        title: locations.texts.transport
        Repeater {
            model: { tab.workspace.store.language; return tab.workspace.catalog("transport") }
            delegate: Loader {
                required property var modelData
                width: parent.width
                sourceComponent: modelData.multiline ? paragraph : line
                Component {
                    id: line
                    SiteInput {
                        workspace: tab.workspace
                        entry: ({key: modelData.key, title: modelData.title, kind: modelData.key,
                                identity: "call-field-" + modelData.key})
                    }
                }
                Component {
                    id: paragraph
                    ParagraphField {
                        objectName: "call-field-" + modelData.key
                        title: modelData.title
                        text: { tab.workspace.revision; return tab.workspace.field(modelData.key) }
                        onTextEdited: function (text) { tab.workspace.setField(modelData.key, text) }
                    }
                }
            }
        }
    }
}
