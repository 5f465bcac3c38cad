import QtQuick
import Halvo.Design

// Page content that fades from 96 % to full opacity over 0.18 s when first shown (at full
// opacity from the first frame under reduced motion). It never fades again while it lives.
Item {
    id: arrival
    property bool ready: false
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    opacity: HalvoMotion.reduced || ready ? 1 : 0.96

    Behavior on opacity {
        enabled: !HalvoMotion.reduced
        NumberAnimation { duration: HalvoMotion.arrival.duration; easing.type: Easing.Bezier; easing.bezierCurve: HalvoMotion.arrival.bezier }
    }

    Item {
        id: holder
        anchors.fill: parent
    }

    Component.onCompleted: Qt.callLater(function () { arrival.ready = true })
}
