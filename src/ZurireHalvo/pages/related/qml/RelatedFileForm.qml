import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The sheet that adds a web link or edits a reference's name and notes. Save closes it only
// when the model stored and saved the reference; Cancel and Escape close it unchanged.
Popup {
    id: sheet
    required property string projectID
    readonly property alias model: form

    objectName: "related-form"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    background: Rectangle { color: HalvoPalette.canvas; radius: 12; border.color: HalvoPalette.rule }

    // Opens the sheet for a new link (empty id) or for the reference with that id.
    function show(fileID) {
        form.begin(sheet.projectID, fileID)
        open()
    }

    RelatedFormModel { id: form; store: PageServices.store }

    contentItem: HalvoSheetFrame {
        objectName: "related-form-sheet"
        requestedWidth: 540
        requestedHeight: 560
        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            Flickable {
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentHeight: fields.implicitHeight + 48
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn; Accessible.name: form.title }
                ColumnLayout {
                    id: fields
                    x: 24; y: 24
                    width: parent.width - 48
                    spacing: 18
                    Text {
                        text: form.title
                        font: HalvoType.title
                        color: HalvoPalette.ink
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    LabeledInput {
                        objectName: "related-form-name"
                        Layout.fillWidth: true
                        label: form.texts.name
                        value: form.name
                        onValueEdited: (value) => form.setName(value)
                    }
                    LabeledInput {
                        objectName: "related-form-location"
                        visible: form.isLink
                        Layout.fillWidth: true
                        label: form.texts.location
                        value: form.location
                        onValueEdited: (value) => form.setLocation(value)
                    }
                    Text {
                        visible: form.isLink
                        Layout.fillWidth: true
                        text: form.texts.hint
                        font: HalvoType.caption
                        color: HalvoPalette.muted
                        wrapMode: Text.Wrap
                    }
                    TextEdit {
                        objectName: "related-form-path"
                        visible: !form.isLink
                        Layout.fillWidth: true
                        text: form.location
                        readOnly: true
                        selectByMouse: true
                        font: HalvoType.caption
                        color: HalvoPalette.muted
                        wrapMode: TextEdit.WrapAnywhere
                        Accessible.name: text
                        Accessible.ignored: !visible
                    }
                    ParagraphField {
                        objectName: "related-form-notes"
                        Layout.fillWidth: true
                        title: form.texts.notes
                        text: form.notes
                        editorHeight: 90
                        onTextEdited: (text) => form.setNotes(text)
                    }
                    Text {
                        objectName: "related-form-error"
                        visible: form.error.length > 0
                        Layout.fillWidth: true
                        text: form.error
                        font: HalvoType.caption
                        color: HalvoPalette.danger
                        wrapMode: Text.Wrap
                    }
                }
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: HalvoPalette.rule }
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 24
                HalvoQuietButtonStyle {
                    objectName: "related-form-cancel"
                    text: form.texts.cancel
                    onClicked: sheet.close()
                }
                Item { Layout.fillWidth: true }
                HalvoPrimaryButtonStyle {
                    objectName: "related-form-save"
                    text: form.texts.save
                    onClicked: if (form.save()) sheet.close()
                }
            }
        }
    }
}
