import QtQuick
import QtQuick.Controls.Basic
import Halvo.Design

// A switch of the shot-list sheet with its label in the page's ink; `toggledTo` carries the new
// state to the model, which answers through `checked`.
Switch {
    id: control
    signal toggledTo(bool on)
    font: HalvoType.body
    Accessible.name: text
    onToggled: toggledTo(checked)
    opacity: enabled ? 1 : 0.45
    contentItem: Text {
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        font: control.font
        color: HalvoPalette.ink
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
    }
}
