import QtQuick
import QtQuick.Templates as T
import Halvo.Design

// A button in the quiet style: label type, 14 padding, at least 44 high; fill button, hover
// under the pointer, selected while pressed (whether enabled or not); danger text when
// `destructive`; focus ring, press feedback, 45 % when disabled.
T.Button {
    id: control
    property bool destructive: false
    // A shell glyph drawn 4 before the text (HalvoGlyph case name), or "".
    property string glyph: ""

    hoverEnabled: true
    Accessible.name: text
    // Hidden buttons are not read out; the accessible Press acts as a click.
    Accessible.ignored: !visible
    Accessible.onPressAction: if (enabled) clicked()
    font: HalvoType.label
    leftPadding: 14
    rightPadding: 14
    topPadding: 6
    bottomPadding: 6
    spacing: 4
    implicitWidth: Math.max(44, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(44, implicitContentHeight + topPadding + bottomPadding)
    opacity: enabled ? 1 : 0.45

    readonly property color foreground: destructive ? HalvoPalette.danger : HalvoPalette.ink

    contentItem: HalvoShellLabelStyle {
        glyph: control.glyph
        title: control.text
        font: control.font
        color: control.foreground
        centered: true
    }

    background: Rectangle {
        radius: 8
        color: control.pressed ? HalvoPalette.selected : (control.hovered ? HalvoPalette.hover : HalvoPalette.button)
        Behavior on color {
            enabled: !HalvoMotion.reduced
            ColorAnimation { duration: HalvoMotion.feedback.duration; easing.type: Easing.Bezier; easing.bezierCurve: HalvoMotion.feedback.bezier }
        }
    }
    HalvoControlFocusRing { focused: control.enabled && control.visualFocus }
    HalvoPressFeedback { pressed: control.pressed; target: control }
}
