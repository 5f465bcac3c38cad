import QtQuick
import QtQuick.Templates as T
import Halvo.Design

// The filled ink button for the main action: label type in canvas colour, 16 padding, at least
// 44 high; fill opacity 0.75 pressed, 0.9 hovered, 1 at rest; focus ring, press feedback.
T.Button {
    id: control
    property string glyph: ""

    hoverEnabled: true
    Accessible.name: text
    // Hidden buttons are not read out; the accessible Press acts as a click.
    Accessible.ignored: !visible
    Accessible.onPressAction: if (enabled) clicked()
    font: HalvoType.label
    leftPadding: 16
    rightPadding: 16
    topPadding: 6
    bottomPadding: 6
    implicitWidth: Math.max(44, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(44, implicitContentHeight + topPadding + bottomPadding)
    opacity: enabled ? 1 : 0.45

    contentItem: HalvoShellLabelStyle {
        glyph: control.glyph
        title: control.text
        font: control.font
        color: HalvoPalette.canvas
        centered: true
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: HalvoPalette.ink
            opacity: control.pressed ? 0.75 : (control.hovered ? 0.9 : 1)
            Behavior on opacity {
                enabled: !HalvoMotion.reduced
                NumberAnimation { duration: HalvoMotion.feedback.duration; easing.type: Easing.Bezier; easing.bezierCurve: HalvoMotion.feedback.bezier }
            }
        }
    }
    HalvoControlFocusRing { focused: control.enabled && control.visualFocus }
    HalvoPressFeedback { pressed: control.pressed; target: control }
}
