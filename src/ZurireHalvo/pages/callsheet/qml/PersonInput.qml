import QtQuick
import Halvo.Pages

// One text of a people row, identified as "call-person-" + id + the suggestion kind.
CallInput {
    id: input
    property var person
    property string field
    fieldKey: ""
    identity: person ? person.identity + kind : ""
    value: person ? person[field] : ""
    onEdited: (text) => workspace.setPersonText(person.id, field, text)
}
