import QtQuick
import Halvo.Design
import Halvo.Pages

// A titled drawing canvas with its stroke count.
Column {
    id: preview
    required property var drawing
    spacing: 8
    Text { text: preview.drawing.title; font: HalvoType.emphasis; color: HalvoPalette.ink }
    Rectangle {
        width: parent.width
        height: 200
        color: HalvoPalette.canvas
        border.width: 1
        border.color: Qt.rgba(HalvoPalette.muted.r, HalvoPalette.muted.g, HalvoPalette.muted.b, 0.3)
        Accessible.name: preview.drawing.label
        StrokeCanvas { anchors.fill: parent; strokes: preview.drawing.strokes; ink: HalvoPalette.ink }
    }
}
