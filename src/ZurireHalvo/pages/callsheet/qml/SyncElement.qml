import QtQuick
import Halvo.Design
import Halvo.Pages

// One element of a sync report card: a line, or the expandable group of the rows before merging.
Loader {
    id: holder
    property var element
    property var texts

    sourceComponent: holder.element.type === "group" ? group : single
    Component { id: single; SyncLine { width: holder.width; element: holder.element; texts: holder.texts } }
    Component {
        id: group
        HalvoExpandableGroup {
            width: holder.width
            label: holder.element.text
            identity: "expand-" + holder.element.text
            Repeater {
                model: holder.element.elements
                SyncLine { required property var modelData; width: holder.width; element: modelData; texts: holder.texts }
            }
        }
    }
}
