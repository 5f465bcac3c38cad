import QtQuick
import Halvo.Design

// The standard form row: a caption above a field. `value` is shown; `valueEdited` reports typing.
// The field is disabled outside an editable project (HalvoEnv.projectEditable). A `linked` row
// leaves its field's text to a link of the owner's (a C++ object that reads and writes it):
// `value` and `valueEdited` are then unused.
Column {
    id: row
    property string label
    property string value
    property bool linked: false
    signal valueEdited(string value)
    property alias field: input

    spacing: 6

    Text {
        text: row.label
        font: HalvoType.caption
        color: HalvoPalette.muted
        width: parent.width
        wrapMode: Text.Wrap
        Accessible.ignored: true
    }
    HalvoTextField {
        id: input
        width: parent.width
        title: row.label
        plain: false
        value: row.linked ? "" : row.value
        followsValue: !row.linked
        enabled: HalvoEnv.projectEditable
        onTextEdited: if (!row.linked) row.valueEdited(text)
    }
}
