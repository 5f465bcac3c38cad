import QtQuick
import Halvo.Design
import Halvo.Pages

// The overview's shot-list button: saves the store, then opens the export sheet on a fresh copy
// of the project.
HalvoQuietButtonStyle {
    id: button
    required property string projectID
    property string identity: "overview-shot-list"

    objectName: identity
    glyph: "export"
    text: sheet.model.texts.button || ""
    Accessible.name: text
    onClicked: sheet.present(projectID)

    ShotListExportView { id: sheet; identity: button.identity + "-sheet" }
}
