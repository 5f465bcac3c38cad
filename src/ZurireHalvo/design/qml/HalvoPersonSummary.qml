import QtQuick
import Halvo.Design

// A person's role, name and the non-empty contact lines (phone, e-mail, notes) of `contact`
// ({phone, email, notes}, or null for none).
Column {
    id: person
    property string role
    property string name
    property var contact: null
    readonly property var contactLines: {
        if (!contact)
            return []
        return [contact.phone || "", contact.email || "", contact.notes || ""].filter(function (s) { return s.length > 0 })
    }

    spacing: 5
    topPadding: 4
    bottomPadding: 4

    Text {
        width: parent.width
        text: person.role
        font: HalvoType.caption
        color: HalvoPalette.muted
        wrapMode: Text.Wrap
    }
    TextEdit {
        width: parent.width
        text: person.name
        readOnly: true
        selectByMouse: true
        font: HalvoType.font(14, HalvoType.Medium)
        color: HalvoPalette.ink
        wrapMode: TextEdit.Wrap
    }
    Repeater {
        model: person.contactLines
        TextEdit {
            required property string modelData
            width: person.width
            text: modelData
            readOnly: true
            selectByMouse: true
            font: HalvoType.caption
            color: HalvoPalette.muted
            wrapMode: TextEdit.Wrap
        }
    }
}
