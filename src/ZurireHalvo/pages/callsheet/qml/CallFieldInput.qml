import QtQuick
import Halvo.Pages

// The input of one key of the sheet's fields, identified as "call-field-" + the key.
CallInput {
    fieldKey: key
    identity: "call-field-" + key
}
