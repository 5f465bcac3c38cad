import QtQuick
import Halvo.Design

// A shot's priority as symbol and title ("‼ Must"), read as "Priority: Must". The host hands in
// both texts from its model (ShotPlanningModel, or a board's shot row).
Text {
    required property string label
    required property string spoken
    text: label
    font: HalvoType.label
    color: HalvoPalette.ink
    Accessible.name: spoken
    Accessible.ignored: !visible
}
