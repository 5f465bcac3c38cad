import QtQuick
import Halvo.Design

// The camera, lens and recording parameters in three sections of free-text fields. `parameters`
// is the edited value (an object of strings); every keystroke emits `edited(parameters)`, and
// `finished(parameters)` ends an editing pass (Return, focus moving to another field or out,
// the editor going away). Disabled where HalvoEnv.projectEditable is false.
Column {
    id: editor
    property var parameters: ({})
    property string language: HalvoEnv.language
    signal edited(var parameters)
    signal finished(var parameters)
    readonly property alias rules: rules

    spacing: 20
    enabled: HalvoEnv.projectEditable

    ParametersEditorModel {
        id: rules
        language: editor.language
        parameters: editor.parameters
        onEdited: function (p) { editor.edited(p) }
        onFinished: function (p) { editor.finished(p) }
    }
    Component.onDestruction: rules.disappeared()

    Repeater {
        model: rules.sections
        Column {
            id: sectionColumn
            required property var modelData
            width: editor.width
            spacing: 12
            Text {
                text: sectionColumn.modelData.title
                font: HalvoType.emphasis
                color: HalvoPalette.ink
            }
            Grid {
                id: grid
                readonly property int columnCount: Math.max(1, Math.floor((width + columnSpacing) / (200 + columnSpacing)))
                width: parent.width
                columns: columnCount
                columnSpacing: 12
                rowSpacing: 14
                Repeater {
                    model: sectionColumn.modelData.fields
                    Column {
                        id: cell
                        required property var modelData
                        width: (grid.width - grid.columnSpacing * (grid.columnCount - 1)) / grid.columnCount
                        spacing: 6
                        Text {
                            width: parent.width
                            text: cell.modelData.label
                            font: HalvoType.caption
                            color: HalvoPalette.muted
                            elide: Text.ElideRight
                        }
                        HalvoTextField {
                            objectName: "parameter-" + cell.modelData.key
                            width: parent.width
                            title: cell.modelData.label
                            value: editor.parameters[cell.modelData.key] || ""
                            onTextEdited: rules.edit(cell.modelData.key, text)
                            onAccepted: rules.submitted()
                            onActiveFocusChanged: {
                                if (activeFocus)
                                    rules.focusMoved(cell.modelData.key)
                                else if (rules.focusedKey === cell.modelData.key)
                                    Qt.callLater(editor.focusLeft, cell.modelData.key)
                            }
                        }
                    }
                }
            }
        }
    }
    // Focus leaving one field reaches here one turn later; when no other field took it, focus
    // left the editor.
    function focusLeft(key) {
        if (rules.focusedKey === key)
            rules.focusMoved("")
    }
}
