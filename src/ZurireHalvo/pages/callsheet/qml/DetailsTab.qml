import QtQuick
import Halvo.Design
import Halvo.Pages

// Contacts, meals and the emergency details: the fields no other tab shows.
Column {
    id: tab
    property CallSheetWorkspace workspace
    readonly property var t: workspace.texts

    spacing: 20

    CallNote {
        text: tab.t.detailsNote
    }
    Repeater {
        model: tab.workspace.detailSections()
        CallPanel {
            id: section
            required property var modelData
            width: tab.width
            title: modelData.title
            Repeater {
                model: section.modelData.fields
                CallFieldInput {
                    required property var modelData
                    width: parent.width
                    workspace: tab.workspace
                    key: modelData.key
                    title: modelData.title
                    multiline: modelData.multiline
                }
            }
        }
    }
}
