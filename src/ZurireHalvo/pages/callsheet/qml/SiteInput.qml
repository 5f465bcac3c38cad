import QtQuick
import Halvo.Design

// One sheet field of a location card: the labelled input bound to its key, with at most five
// suggestions under it while it has focus in an editable project.
Column {
    id: input
    required property var workspace
    // {key, title, kind, identity}
    required property var entry
    readonly property int revision: workspace ? workspace.revision : 0
    readonly property alias field: labeled.field

    spacing: 4

    LabeledInput {
        id: labeled
        width: parent.width
        label: input.entry.title
        value: { input.revision; return input.workspace.field(input.entry.key) }
        onValueEdited: function (text) { input.workspace.setField(input.entry.key, text) }
        Component.onCompleted: field.objectName = input.entry.identity
    }
    Repeater {
        model: labeled.field.activeFocus && HalvoEnv.projectEditable
               ? input.workspace.suggestions(input.entry.key, input.entry.kind, labeled.field.text) : []
        delegate: HalvoInlineButtonStyle {
            required property string modelData
            focusPolicy: Qt.NoFocus
            text: modelData
            font: HalvoType.caption
            Accessible.name: modelData
            onClicked: input.workspace.setField(input.entry.key, modelData)
        }
    }
}
