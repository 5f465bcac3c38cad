import QtQuick
import Halvo.Design

// The standard form row: a caption above a field. `value` is shown; `valueEdited` reports typing.
// The field is disabled outside an editable project (HalvoEnv.projectEditable).
Column {
    id: row
    property string label
    property string value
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
        value: row.value
        enabled: HalvoEnv.projectEditable
        onTextEdited: row.valueEdited(text)
    }
}
