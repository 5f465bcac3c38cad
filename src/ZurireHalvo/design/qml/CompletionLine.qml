import QtQuick
import Halvo.Design

// A 3 pt progress bar: the rule-coloured track and the completed bar, width x min(done, total)
// / total (nothing when total is 0).
Item {
    id: line
    property int done: 0
    property int total: 0

    implicitWidth: 200
    implicitHeight: 3
    height: 3
    Accessible.role: Accessible.ProgressBar
    Accessible.name: HalvoEnv.language === "en" ? "Complete: " + done + " of " + total : "已完成 " + done + " / " + total

    Rectangle {
        anchors.fill: parent
        radius: 1.5
        color: HalvoPalette.rule
    }
    Rectangle {
        objectName: "completion-bar"
        height: parent.height
        radius: 1.5
        color: HalvoPalette.completed
        width: HalvoGeometry.completionBarWidth(line.width, line.done, line.total)
        Behavior on width {
            enabled: !HalvoMotion.reduced
            NumberAnimation { duration: HalvoMotion.selection.duration; easing.type: Easing.Bezier; easing.bezierCurve: HalvoMotion.selection.bezier }
        }
    }
}
