import QtQuick
import QtQuick.Templates as T
import Halvo.Design

// An on/off switch drawn from HalvoPalette, its label wrapping in ink after the track. Off: a
// track outlined and a knob filled in the control line colour (3:1 against canvas and card in
// both appearances); on: an ink track with a canvas knob. 45 % when disabled; the focus ring
// while it shows keyboard focus. `toggledTo` carries the new state to an owner whose model
// answers through `checked`.
T.Switch {
    id: control
    signal toggledTo(bool on)

    font: HalvoType.body
    spacing: 10
    padding: 0
    implicitWidth: leftPadding + rightPadding + Math.max(implicitIndicatorWidth, implicitContentWidth)
    implicitHeight: Math.max(implicitIndicatorHeight, implicitContentHeight, 28)
    opacity: enabled ? 1 : 0.45
    Accessible.name: text
    onToggled: toggledTo(checked)

    indicator: Rectangle {
        objectName: "switch-track"
        implicitWidth: 40
        implicitHeight: 24
        x: control.leftPadding
        y: (control.height - height) / 2
        radius: height / 2
        color: control.checked ? HalvoPalette.ink : "transparent"
        border.width: 1.5
        border.color: control.checked ? HalvoPalette.ink : HalvoPalette.controlLine
        Rectangle {
            objectName: "switch-knob"
            width: 16
            height: 16
            radius: 8
            y: 4
            x: control.checked ? parent.width - width - 4 : 4
            color: control.checked ? HalvoPalette.canvas : HalvoPalette.controlLine
            Behavior on x {
                enabled: !HalvoMotion.reduced
                NumberAnimation { duration: 120; easing.type: Easing.OutCubic }
            }
        }
        HalvoControlFocusRing { focused: control.visualFocus }
    }
    contentItem: Text {
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        font: control.font
        color: HalvoPalette.ink
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
        Accessible.ignored: true
    }
}
