import QtQuick
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// A person's phone and e-mail (side by side when both get 190, else stacked) and notes.
ColumnLayout {
    id: contact
    property var texts
    property string phone
    property string email
    property string notes
    property string idPrefix
    signal edited(string key, string text)
    spacing: 12

    FirstFit {
        Layout.fillWidth: true
        RowLayout {
            implicitWidth: 190 * 2 + 14
            spacing: 14
            LabeledInput { objectName: contact.idPrefix + "phone"; Layout.fillWidth: true; Layout.preferredWidth: 1; Layout.minimumWidth: 190; label: contact.texts.phone; value: contact.phone; onValueEdited: (t) => contact.edited("phone", t) }
            LabeledInput { objectName: contact.idPrefix + "email"; Layout.fillWidth: true; Layout.preferredWidth: 1; Layout.minimumWidth: 190; label: contact.texts.email; value: contact.email; onValueEdited: (t) => contact.edited("email", t) }
        }
        ColumnLayout {
            spacing: 12
            LabeledInput { Layout.fillWidth: true; label: contact.texts.phone; value: contact.phone; onValueEdited: (t) => contact.edited("phone", t) }
            LabeledInput { Layout.fillWidth: true; label: contact.texts.email; value: contact.email; onValueEdited: (t) => contact.edited("email", t) }
        }
    }
    ParagraphField {
        objectName: contact.idPrefix + "notes"
        Layout.fillWidth: true
        title: contact.texts.personNotes
        text: contact.notes
        editorHeight: 90
        onTextEdited: (t) => contact.edited("notes", t)
    }
}
