import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The cast card: characters and actors as person tiles, or one row of inputs per entry.
Card {
    id: card
    required property var shell
    required property string projectID
    property bool editing: shell.pageMemory.pageFlag("cast-editor")

    objectName: "cast-editor"

    CastEditorModel {
        id: castModel
        store: PageServices.store
        projectID: card.projectID
    }

    function toggle() {
        if (editing && !castModel.finishEditing())
            return
        editing = !editing
        shell.pageMemory.setPageFlag("cast-editor", editing)
    }

    ColumnLayout {
        width: parent.width
        spacing: 16
        RowLayout {
            Layout.fillWidth: true
            Text { text: castModel.texts.heading; font: HalvoType.emphasis; color: HalvoPalette.ink; Layout.fillWidth: true }
            HalvoQuietButtonStyle {
                objectName: "cast-edit-toggle"
                text: card.editing ? castModel.texts.done : castModel.texts.edit
                Accessible.name: card.editing ? castModel.texts.doneLabel : castModel.texts.editLabel
                onClicked: card.toggle()
            }
        }
        Text {
            visible: !card.editing && castModel.empty
            Layout.fillWidth: true
            text: castModel.texts.empty
            font: HalvoType.label
            color: HalvoPalette.muted
            wrapMode: Text.Wrap
        }
        Flow {
            id: grid
            visible: !card.editing && !castModel.empty
            Layout.fillWidth: true
            spacing: 16
            readonly property int columns: Math.max(1, Math.floor((width + 16) / (200 + 16)))
            Repeater {
                model: castModel.members
                HalvoPersonSummary {
                    required property var model
                    width: (grid.width - 16 * (grid.columns - 1)) / grid.columns
                    role: model.roleLine
                    name: model.nameLine
                    contact: model.contact
                }
            }
        }
        ColumnLayout {
            visible: card.editing
            Layout.fillWidth: true
            spacing: 12
            Repeater {
                model: castModel.members
                delegate: ColumnLayout {
                    id: entry
                    required property var model
                    Layout.fillWidth: true
                    spacing: 12
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 14
                        LabeledInput { objectName: "cast-character-" + entry.model.id; Layout.fillWidth: true; Layout.preferredWidth: 1; label: castModel.texts.character; value: entry.model.character; onValueEdited: (t) => castModel.setField(entry.model.id, "character", t) }
                        LabeledInput { objectName: "cast-actor-" + entry.model.id; Layout.fillWidth: true; Layout.preferredWidth: 1; label: castModel.texts.actor; value: entry.model.actor; onValueEdited: (t) => castModel.setField(entry.model.id, "actor", t) }
                        HalvoInlineButtonStyle {
                            objectName: "cast-remove-" + entry.model.id
                            Layout.alignment: Qt.AlignBottom
                            Accessible.name: castModel.texts.remove
                            onClicked: castModel.requestRemoval(entry.model.id)
                            contentItem: Item { implicitWidth: 44; implicitHeight: 44; HalvoSymbol { anchors.centerIn: parent; name: "trash"; size: 18 } }
                        }
                    }
                    ContactFields {
                        Layout.fillWidth: true
                        texts: castModel.texts
                        idPrefix: "cast-" + entry.model.id + "-"
                        phone: entry.model.phone
                        email: entry.model.email
                        notes: entry.model.notes
                        onEdited: (key, text) => castModel.setField(entry.model.id, key, text)
                    }
                    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: HalvoPalette.rule }
                }
            }
            HalvoQuietButtonStyle { objectName: "cast-add"; glyph: "add"; text: castModel.texts.add; onClicked: castModel.addMember() }
            Text { Layout.fillWidth: true; text: castModel.texts.hint; font: HalvoType.caption; color: HalvoPalette.muted; wrapMode: Text.Wrap }
        }
    }

    HalvoAlert {
        id: removal
        objectName: "cast-remove-dialog"
        parent: T.Overlay.overlay
        readonly property bool wanted: castModel.removalPending
        onWantedChanged: if (wanted) open(); else close()
        message: castModel.texts.removeQuestion
        acceptText: castModel.texts.remove
        acceptName: "cast-remove-confirm"
        destructive: true
        rejectText: castModel.texts.cancel
        rejectName: "cast-remove-cancel"
        onAcceptClicked: castModel.confirmRemoval()
        onClosed: if (castModel.removalPending) castModel.cancelRemoval()
    }
}
