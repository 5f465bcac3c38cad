import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The related-files section of a project: one card with the heading and its add menu, the
// search, the status line and one row per reference; the preview, the form and the removal
// question open over it.
Card {
    id: view
    required property string projectID
    readonly property alias model: files
    readonly property var t: files.texts
    property string removing: ""

    objectName: "related-files"

    RelatedFilesModel { id: files; store: PageServices.store; projectID: view.projectID }

    RowLayout {
        width: parent.width
        Text {
            text: view.t.title
            font: HalvoType.emphasis
            color: HalvoPalette.ink
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "related-count"
            text: String(files.total)
            Accessible.name: view.t.title + ": " + text
            font: HalvoType.caption
            color: HalvoPalette.muted
        }
        Item { Layout.fillWidth: true }
        HalvoQuietButtonStyle {
            objectName: "related-add"
            enabled: files.editable
            Accessible.name: view.t.add
            onClicked: addMenu.popup(0, height)
            contentItem: HalvoShellLabel { glyph: "add"; title: view.t.add }
            HalvoMenu {
                id: addMenu
                HalvoMenuItem { objectName: "related-link-files"; text: view.t.linkFiles; onTriggered: Qt.callLater(files.choose, false, "") }
                HalvoMenuItem { objectName: "related-link-folders"; text: view.t.linkFolders; onTriggered: Qt.callLater(files.choose, true, "") }
                HalvoMenuItem { objectName: "related-add-link"; text: view.t.addLink; onTriggered: form.show("") }
            }
        }
    }
    Text {
        width: parent.width
        text: view.t.subtitle
        font: HalvoType.caption
        color: HalvoPalette.muted
        wrapMode: Text.Wrap
    }
    HalvoTextField {
        objectName: "related-search"
        visible: files.total > 0
        width: parent.width
        title: view.t.search
        value: files.query
        onTextEdited: files.query = text
    }
    Text {
        objectName: "related-empty"
        visible: files.total === 0
        width: parent.width
        text: view.t.empty
        color: HalvoPalette.muted
        font: HalvoType.body
        wrapMode: Text.Wrap
    }
    Text {
        objectName: "related-status"
        visible: files.importStatus.length > 0
        width: parent.width
        text: files.importStatus
        font: HalvoType.caption
        color: HalvoPalette.muted
        wrapMode: Text.Wrap
    }
    Column {
        width: parent.width
        Repeater {
            model: files.rows
            delegate: RelatedFileRow {
                width: parent.width
                texts: view.t
                editable: files.editable
                onPreviewRequested: preview.show(id)
                onEditRequested: form.show(id)
                onRelinkRequested: Qt.callLater(files.choose, kind === "folder", id)
                onRevealRequested: files.reveal(id)
                onRemoveRequested: { view.removing = id; removal.open() }
            }
        }
    }
    Text {
        objectName: "related-no-match"
        visible: files.noMatch
        width: parent.width
        text: view.t.noMatch
        color: HalvoPalette.muted
        font: HalvoType.body
    }

    RelatedFilePreview { id: preview; projectID: view.projectID }
    RelatedFileForm { id: form; projectID: view.projectID }
    HalvoAlert {
        id: removal
        objectName: "related-remove-confirm"
        parent: T.Overlay.overlay
        focus: true
        message: view.t.removeQuestion
        acceptText: view.t.remove
        acceptName: "related-remove-confirm-remove"
        destructive: true
        rejectText: view.t.cancel
        rejectName: "related-remove-confirm-cancel"
        onAcceptClicked: files.remove(view.removing)
        onClosed: view.removing = ""
    }
}
