import QtQuick
import Halvo.Design

// The editable surface: card fill, radius 8, 1 pt control-line border that becomes 2 pt ink
// while focused; half opacity when disabled. The border changes at once.
Rectangle {
    id: surface
    property bool focused: false
    property bool animated: false

    radius: 8
    color: HalvoPalette.card
    opacity: enabled ? 1 : 0.5

    Rectangle {
        anchors.fill: parent
        radius: parent.radius
        color: "transparent"
        border.width: surface.focused ? 2 : 1
        border.color: surface.focused ? HalvoPalette.ink : HalvoPalette.controlLine
        Accessible.ignored: true
        Behavior on border.color {
            enabled: surface.animated && !HalvoMotion.reduced
            ColorAnimation { duration: HalvoMotion.feedback.duration; easing.type: Easing.Bezier; easing.bezierCurve: HalvoMotion.feedback.bezier }
        }
    }
}
