import QtQuick
import Halvo.Pages

// The input of one key of the sheet's fields, identified as "call-field-" + the key.
CallInput {
    id: field
    property string key

    fieldKey: key
    identity: "call-field-" + key
    value: workspace && workspace.revision >= 0 ? workspace.field(key) : ""
    onEdited: (text) => workspace.setField(key, text)
}
