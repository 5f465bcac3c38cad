import QtQuick
import Halvo.Design
import Halvo.Pages

// The project heading's entry into sharing: opens the sharing sheet of `projectID`, with fresh
// state every time.
HalvoQuietButtonStyle {
    id: button
    property string projectID

    objectName: "project-sharing"
    Accessible.role: Accessible.Button
    onClicked: sheet.open()

    SharedProjectSheet { id: sheet; projectID: button.projectID }
}
