import QtQuick
import Halvo.Design

// Press feedback for the item it sits in: while the target is enabled and pressed, an ink
// outline at 22 % and a scale of 0.985 (left out under reduced motion), both at once; the
// release eases back over the feedback curve. The outline and its motions are made at the
// first press: a page shows many buttons and few of them are pressed.
Loader {
    id: feedback
    property bool pressed: false
    property Item target: parent
    readonly property bool engaged: (target ? target.enabled : true) && pressed
    readonly property bool reduced: HalvoMotion.reduced

    anchors.fill: parent
    z: 9
    active: false
    // Hidden until the first press: a visible item costs the scene graph a node in every frame.
    visible: active
    Accessible.ignored: true
    onEngagedChanged: if (engaged) active = true

    sourceComponent: Item {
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
            const target = feedback.target
            if (feedback.engaged) {
                outline.opacity = 0.22
                if (target)
                    target.scale = feedback.reduced ? 1 : 0.985
            } else if (feedback.reduced) {
                outline.opacity = 0
                if (target)
                    target.scale = 1
            } else {
                release.start()
                if (target)
                    releaseScale.start()
            }
        }
        Component.onCompleted: apply()
        Connections {
            target: feedback
            function onEngagedChanged() { apply() }
            function onReducedChanged() { if (feedback.reduced && feedback.target) feedback.target.scale = 1 }
        }
    }
}
