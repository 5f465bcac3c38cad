import QtQuick
import Halvo.Design
import Halvo.Pages

// One line of a sync report card: a status, body, caption, heading, long detail or divider.
Loader {
    id: line
    property var element
    property var texts

    sourceComponent: {
        switch (element.type) {
        case "detail": return detail
        case "divider": return divider
        default: return plain
        }
    }
    Component {
        id: plain
        Text {
            width: line.width
            text: line.element.text
            wrapMode: Text.Wrap
            font: line.element.type === "heading" ? HalvoType.emphasis
                  : line.element.type === "body" ? HalvoType.body : HalvoType.caption
            color: line.element.type === "status" ? HalvoPalette.muted : HalvoPalette.ink
        }
    }
    Component { id: detail; SyncDetailText { width: line.width; value: line.element.text; toggle: line.element.toggle; texts: line.texts } }
    Component { id: divider; Rectangle { width: line.width; height: 1; color: HalvoPalette.rule } }
}
