import QtQuick
import Halvo.Pages

// One input per catalog field ({key, title, multiline}), in one or two columns.
CallColumns {
    id: grid
    property CallSheetWorkspace workspace
    property var fields: []

    Repeater {
        model: grid.fields
        CallFieldInput {
            required property var modelData
            width: grid.columnWidth
            workspace: grid.workspace
            key: modelData.key
            title: modelData.title
            multiline: modelData.multiline
        }
    }
}
