import QtQuick
import QtQuick.Templates as T
import Halvo.Design

// A button for full-row headers and header icon buttons: at least 44 high, hover fill while
// enabled and hovered or pressed, focus ring, 45 % when disabled; no animation, no press feedback.
T.Button {
    id: control
    hoverEnabled: true
    // Hidden buttons are not read out; the accessible Press acts as a click.
    Accessible.ignored: !visible
    Accessible.onPressAction: if (enabled) clicked()
    padding: 0
    implicitWidth: Math.max(44, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(44, implicitContentHeight + topPadding + bottomPadding)
    opacity: enabled ? 1 : 0.45

    background: Rectangle {
        radius: 8
        color: control.enabled && (control.hovered || control.pressed) ? HalvoPalette.hover : "transparent"
    }
    HalvoControlFocusRing { focused: control.enabled && control.visualFocus }
}
