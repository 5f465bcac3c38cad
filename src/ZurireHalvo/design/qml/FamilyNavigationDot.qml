import QtQuick
import Halvo.Design

// The selection marker of sidebar entries and workspace tabs: a 4 x 4 ink dot that fades in or
// out and always keeps its space.
Rectangle {
    property bool selected: false
    width: 4
    height: 4
    implicitWidth: 4
    implicitHeight: 4
    radius: 2
    color: HalvoPalette.ink
    opacity: selected ? 1 : 0
    Accessible.ignored: true
    Behavior on opacity {
        enabled: !HalvoMotion.reduced
        NumberAnimation { duration: HalvoMotion.selection.duration; easing.type: Easing.Bezier; easing.bezierCurve: HalvoMotion.selection.bezier }
    }
}
