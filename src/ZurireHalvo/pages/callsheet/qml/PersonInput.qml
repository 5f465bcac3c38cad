import QtQuick
import Halvo.Pages

// One text of a people row, identified as "call-person-" + id + the suggestion kind.
CallInput {
    property var row
    property string property_
    fieldKey: ""
    identity: row.identity + kind
    value: row[property_]
    onEdited: (text) => workspace.setPersonText(row.id, property_, text)
}
