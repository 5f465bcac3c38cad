import QtQuick
import Halvo.Design

// The priority as symbol and title ("‼ Must"); read as "Priority: Must". `plan` is a
// ShotPlanningModel of the shot.
Text {
    required property var plan
    text: plan.priorityLabel
    font: HalvoType.label
    color: HalvoPalette.ink
    Accessible.name: plan.priorityAccessible
    Accessible.ignored: !visible
}
