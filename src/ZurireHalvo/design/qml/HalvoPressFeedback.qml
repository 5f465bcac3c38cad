import QtQuick
import Halvo.Design

// Press feedback for the item it sits in: while the target is enabled and pressed, an ink
// outline at 22 % and a scale of 0.985 (left out under reduced motion), both at once; the
// release eases back over the feedback curve.
Item {
    id: feedback
    property bool pressed: false
    property Item target: parent
    readonly property bool active: (target ? target.enabled : true) && pressed
    readonly property bool reduced: HalvoMotion.reduced

    anchors.fill: parent
    z: 9
    Accessible.ignored: true

    Rectangle {
        id: outline
        anchors.fill: parent
        radius: 8
        color: "transparent"
        border.width: 1
        border.color: HalvoPalette.ink
        opacity: 0
    }

    NumberAnimation {
        id: release
        targets: [outline]
        property: "opacity"
        to: 0
        duration: HalvoMotion.feedback.duration
        easing.type: Easing.Bezier
        easing.bezierCurve: HalvoMotion.feedback.bezier
    }
    NumberAnimation {
        id: releaseScale
        target: feedback.target
        property: "scale"
        to: 1
        duration: HalvoMotion.feedback.duration
        easing.type: Easing.Bezier
        easing.bezierCurve: HalvoMotion.feedback.bezier
    }

    function apply() {
        release.stop()
        releaseScale.stop()
        if (active) {
            outline.opacity = 0.22
            if (target)
                target.scale = reduced ? 1 : 0.985
        } else if (reduced) {
            outline.opacity = 0
            if (target)
                target.scale = 1
        } else {
            release.start()
            if (target)
                releaseScale.start()
        }
    }
    onActiveChanged: apply()
    onReducedChanged: if (reduced && target) target.scale = 1
}
