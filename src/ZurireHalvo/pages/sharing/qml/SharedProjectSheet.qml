import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The sharing sheet of one project: a fresh model every time it opens, which loads at once.
// Esc and Done close it; every change is confirmed first.
Popup {
    id: sheet
    property string projectID

    objectName: "shared-project-sheet"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    background: Rectangle { color: HalvoPalette.canvas; radius: 12; border.color: HalvoPalette.rule }

    // The model of the open sheet; none while closed.
    readonly property SharedProjectSheetModel model: content.item ? content.item.model : null

    // the content is loaded once the sheet shows, so the sheet's own keeper of the focus is here
    SheetFocus {}

    contentItem: Loader {
        id: content
        active: sheet.visible
        sourceComponent: SharedProjectSheetContent {
            projectID: sheet.projectID
            onDone: sheet.close()
        }
    }
}
