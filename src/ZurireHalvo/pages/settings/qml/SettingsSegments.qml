import QtQuick
import QtQuick.Controls.Basic
import Halvo.Design
import Halvo.Pages

// A segmented choice over `options` ({value, title}); shows `selection`, emits `chosen(value)`.
Row {
    id: segments
    property string label
    property var options: []
    property string selection
    signal chosen(string value)

    Accessible.role: Accessible.Grouping
    Accessible.name: label

    Repeater {
        model: segments.options
        HalvoQuietButtonStyle {
            id: segment
            required property var modelData
            objectName: segments.objectName + "-" + modelData.value
            readonly property bool selected: segments.selection === modelData.value
            width: segments.width / Math.max(1, segments.options.length)
            text: modelData.title
            Accessible.name: modelData.title
            Accessible.checkable: true
            Accessible.checked: selected
            background: Rectangle {
                radius: 8
                color: segment.selected ? HalvoPalette.selected : (segment.hovered ? HalvoPalette.hover : HalvoPalette.button)
                border.width: segment.selected ? 2 : 1
                border.color: segment.selected ? HalvoPalette.ink : HalvoPalette.controlLine
            }
            onClicked: segments.chosen(modelData.value)
        }
    }
}
