import QtQuick
import Halvo.Design

// The keyboard focus ring: a 2 pt ink line 2 to 4 outside the control's edge, radius 12.
// Place inside the control; it fills the parent and takes no clicks.
Item {
    id: ring
    property bool focused: false

    anchors.fill: parent
    anchors.margins: -4
    z: 10
    opacity: focused ? 1 : 0
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.width: 2
        border.color: HalvoPalette.ink
    }
}
