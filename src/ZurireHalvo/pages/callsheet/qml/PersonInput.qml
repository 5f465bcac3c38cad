import QtQuick
import Halvo.Pages

// One text of a people row, identified as "call-person-" + id + the suggestion kind.
CallInput {
    id: input
    property var person
    property string field
    fieldKey: ""
    identity: person ? person.identity + kind : ""
    personId: person ? person.id : ""
    personField: field
}
