import QtQuick
import Halvo.Design

// The keyboard focus ring: a 2 pt ink line 2 to 4 outside the control's edge, radius 12.
// Place inside the control; it fills the parent and takes no clicks. The line is made only
// while the control shows its focus: most controls never do.
Loader {
    id: ring
    property bool focused: false

    anchors.fill: parent
    anchors.margins: -4
    z: 10
    active: focused
    // Hidden while it holds no line: a visible item costs the scene graph a node in every frame.
    visible: active
    Accessible.ignored: true

    sourceComponent: Rectangle {
        radius: 12
        color: "transparent"
        border.width: 2
        border.color: HalvoPalette.ink
    }
}
