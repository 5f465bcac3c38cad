import QtQuick
import Halvo.Design

// A page's delete command: asks the store for a deletion plan, which the window confirms.
// Disabled only for a project the account may not delete; `deleted` follows a confirmed,
// successful deletion.
HalvoQuietButtonStyle {
    id: button
    required property var shell
    required property string recordID
    property string title: ""
    signal deleted()

    objectName: "delete-record-" + recordID.toUpperCase()
    destructive: true
    glyph: ""
    text: title.length > 0 ? title : (shell.english !== undefined ? shell.alerts.deleteButtonTitle() : "")
    enabled: shell.english !== undefined && shell.alerts.canDelete(recordID)
    onClicked: shell.alerts.requestDeletion(recordID)
    Connections {
        target: button.shell.alerts
        function onDeletionCompleted(id) { if (id === button.recordID) button.deleted() }
    }
}
