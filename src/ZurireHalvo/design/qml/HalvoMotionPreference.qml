import QtQuick
import Halvo.Design

// Applied once at the window root: motion is reduced while the system asks for it or the
// user's "HalvoReduceMotion" preference is on.
QtObject {
    property bool systemReduced: false
    onSystemReducedChanged: HalvoMotion.systemReduced = systemReduced
    Component.onCompleted: {
        HalvoMotion.reloadPreference()
        HalvoMotion.systemReduced = systemReduced
    }
}
