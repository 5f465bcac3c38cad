import QtQuick
import QtQuick.Templates as T
import Halvo.Design

// A text-like button: no font, padding or minimum size of its own; hover at 35 % behind the label
// while enabled and hovered or pressed; focus ring, press feedback, 45 % when disabled.
T.Button {
    id: control
    property color foreground: HalvoPalette.ink
    property string glyph: ""

    hoverEnabled: true
    Accessible.name: text
    // Hidden buttons are not read out; the accessible Press acts as a click.
    Accessible.ignored: !visible
    Accessible.onPressAction: if (enabled) clicked()
    padding: 0
    spacing: 4
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    opacity: enabled ? 1 : 0.45

    contentItem: HalvoShellLabelStyle {
        glyph: control.glyph
        title: control.text
        font: control.font
        color: control.foreground
    }

    background: Rectangle {
        radius: 8
        color: HalvoPalette.hover
        opacity: control.enabled && (control.hovered || control.pressed) ? 0.35 : 0
        Behavior on opacity {
            enabled: !HalvoMotion.reduced
            NumberAnimation { duration: HalvoMotion.feedback.duration; easing.type: Easing.Bezier; easing.bezierCurve: HalvoMotion.feedback.bezier }
        }
    }
    HalvoControlFocusRing { focused: control.enabled && control.visualFocus }
    HalvoPressFeedback { pressed: control.pressed; target: control }
}
