import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The staff card: the director and staff as person tiles, or the form that edits them.
Card {
    id: card
    required property var shell
    required property string projectID
    signal scrollWanted(var item)
    property bool editing: shell.pageMemory.pageFlag("halvo-editor")

    objectName: "halvo-editor"

    StaffEditorModel {
        id: staffModel
        store: PageServices.store
        projectID: card.projectID
    }

    function toggle() {
        if (editing && !staffModel.finishEditing())
            return
        editing = !editing
        shell.pageMemory.setPageFlag("halvo-editor", editing)
    }
    function findItem(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findItem(item.children[i], name)
            if (found)
                return found
        }
        return null
    }
    // After the new member's block exists: scroll it to the top and focus its name.
    function add() {
        const id = staffModel.addMember()
        if (id.length === 0)
            return
        Qt.callLater(() => {
            card.scrollWanted(findItem(card, "halvo-member-" + id))
            const field = findItem(card, "halvo-name-" + id)
            if (field)
                field.forceActiveFocus()
        })
    }

    ColumnLayout {
        width: parent.width
        spacing: 16
        RowLayout {
            Layout.fillWidth: true
            Text { text: staffModel.texts.heading; font: HalvoType.emphasis; color: HalvoPalette.ink; Layout.fillWidth: true }
            HalvoQuietButtonStyle {
                objectName: "halvo-edit-toggle"
                text: card.editing ? staffModel.texts.done : staffModel.texts.edit
                Accessible.name: card.editing ? staffModel.texts.doneLabel : staffModel.texts.editLabel
                onClicked: card.toggle()
            }
        }
        PersonGrid {
            visible: !card.editing
            Layout.fillWidth: true
            people: staffModel.summary
        }
        ColumnLayout {
            visible: card.editing
            Layout.fillWidth: true
            spacing: 14
            RowLayout {
                Layout.fillWidth: true
                Item { Layout.fillWidth: true }
                HalvoQuietButtonStyle { objectName: "halvo-add"; glyph: "add"; text: staffModel.texts.add; onClicked: card.add() }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 14
                Text { text: staffModel.texts.director; font: HalvoType.label; color: HalvoPalette.ink; Layout.preferredWidth: 180 }
                HalvoTextField {
                    objectName: "halvo-director-name"
                    Layout.fillWidth: true
                    title: staffModel.texts.namePlaceholder
                    Accessible.name: staffModel.texts.directorName
                    value: staffModel.director
                    onTextEdited: staffModel.setDirectorField("name", text)
                }
            }
            ContactFields {
                Layout.fillWidth: true
                texts: staffModel.texts
                idPrefix: "halvo-director-"
                phone: staffModel.directorPhone
                email: staffModel.directorEmail
                notes: staffModel.directorNotes
                onEdited: (key, text) => staffModel.setDirectorField(key, text)
            }
            Repeater {
                model: staffModel.members
                delegate: StaffMemberBlock {
                    required property var model
                    Layout.fillWidth: true
                    member: model
                    staff: staffModel
                }
            }
            Text { Layout.fillWidth: true; text: staffModel.texts.hint; font: HalvoType.caption; color: HalvoPalette.muted; wrapMode: Text.Wrap }
        }
    }

    HalvoAlert {
        id: removal
        objectName: "halvo-remove-dialog"
        parent: T.Overlay.overlay
        readonly property bool wanted: staffModel.removalPending
        onWantedChanged: if (wanted) open(); else close()
        message: staffModel.texts.removeQuestion
        acceptText: staffModel.texts.remove
        acceptName: "halvo-remove-confirm"
        destructive: true
        rejectText: staffModel.texts.cancel
        rejectName: "halvo-remove-cancel"
        onAcceptClicked: staffModel.confirmRemoval()
        onClosed: if (staffModel.removalPending) staffModel.cancelRemoval()
    }
}
