import QtQuick
import QtQuick.Templates as T
import Halvo.Design

// A transparent button for whole rows: at least 44 high; selected fill when `selected`, else
// hover (65 % hovered, full pressed) while enabled; focus ring, press feedback, 45 % disabled.
// The label is the content item the caller gives; a rounded card as label gives its corner
// radius as `cornerRadius`, so that the fill follows its corners.
T.Button {
    id: control
    property bool selected: false
    property real cornerRadius: 8

    hoverEnabled: true
    // Hidden buttons are not read out; the accessible Press acts as a click.
    Accessible.ignored: !visible
    Accessible.onPressAction: if (enabled) clicked()
    padding: 0
    implicitWidth: Math.max(44, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(44, implicitContentHeight + topPadding + bottomPadding)
    opacity: enabled ? 1 : 0.45
    Accessible.selected: selected

    background: Rectangle {
        radius: control.cornerRadius
        readonly property bool active: control.enabled && (control.hovered || control.pressed)
        readonly property color hoverFill: Qt.rgba(HalvoPalette.hover.r, HalvoPalette.hover.g, HalvoPalette.hover.b, control.pressed ? 1 : 0.65)
        color: control.selected ? HalvoPalette.selected : (active ? hoverFill : "transparent")
        Behavior on color {
            enabled: !HalvoMotion.reduced
            ColorAnimation {
                duration: control.selected ? HalvoMotion.selection.duration : HalvoMotion.feedback.duration
                easing.type: Easing.Bezier
                easing.bezierCurve: control.selected ? HalvoMotion.selection.bezier : HalvoMotion.feedback.bezier
            }
        }
    }
    HalvoControlFocusRing { focused: control.enabled && control.visualFocus }
    HalvoPressFeedback { pressed: control.pressed; target: control }
}
