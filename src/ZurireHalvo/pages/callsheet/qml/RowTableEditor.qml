import QtQuick
import Halvo.Design
import Halvo.Pages

// The card of one table of the sheet: its hint, one expandable row per table row with an input
// per column, and "Add row".
CallPanel {
    id: editor
    property CallSheetWorkspace workspace
    property string table
    property var rows
    readonly property var t: workspace.texts

    CallNote { text: editor.workspace.tableHint(editor.table) }
    Repeater {
        model: editor.rows
        // A long table stays light to draw: a row out of view keeps its place but is not drawn.
        Item {
            id: slot
            required property var model
            width: parent.width
            height: tableRow.implicitHeight
            CallInView { id: inView; target: slot }
            HalvoExpandableGroup {
                id: tableRow
                visible: inView.shown
                width: parent.width
                external: true
                externalExpanded: slot.model.expanded
                identity: "call-table-row-" + slot.model.id
                label: slot.model.label
                onToggled: (open) => editor.workspace.setExpanded("rows", slot.model.id, open)
                Loader {
                    width: parent.width
                    active: slot.model.expanded
                    sourceComponent: Column {
                        width: parent ? parent.width : 0
                        spacing: 8
                        CallCatalogGrid {
                            width: parent.width
                            workspace: editor.workspace
                            fields: editor.workspace.catalog(editor.table + ":" + slot.model.id)
                        }
                        CallRemoveButton {
                            text: editor.t.removeRow
                            onClicked: editor.workspace.requestRemoval("table", slot.model.id, editor.table)
                        }
                    }
                }
            }
        }
    }
    HalvoQuietButtonStyle {
        objectName: "call-add-" + editor.table
        text: editor.t.addRow
        enabled: HalvoEnv.projectEditable
        onClicked: editor.workspace.addRow(editor.table)
    }
}
