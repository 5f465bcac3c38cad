import QtQuick
import Halvo.Design
import Halvo.Pages

// The facts shared by a shot's row and tile: takes, best stars, status, priority and start.
// Placed by plain bindings, so that a reused row or tile only lays out its new texts.
Item {
    id: meta
    property ShotCard shot
    readonly property Item status: shot.status === "complete" ? completePill
                                  : shot.status === "cancelled" ? cancelledPill : toShoot
    implicitWidth: status.x + status.width
    implicitHeight: (schedule.visible ? schedule.y + schedule.height : priority.y + priority.height)

    Item {
        id: facts
        width: parent.width
        height: Math.max(takes.implicitHeight, meta.status.implicitHeight)
        Text {
            id: takes
            anchors.verticalCenter: parent.verticalCenter
            text: meta.shot.takesText
            textFormat: Text.PlainText
            font: HalvoType.caption
            color: HalvoPalette.ink
        }
        Text {
            id: stars
            x: takes.width + 10
            anchors.verticalCenter: parent.verticalCenter
            visible: text.length > 0
            text: meta.shot.starsText
            textFormat: Text.PlainText
            font: HalvoType.caption
            color: HalvoPalette.warning
        }
        // One pill per kind: a pill changing kind would draw its glyph anew in the other colour
        // each time a reused tile shows another shot.
        StatusPill {
            id: completePill
            x: stars.visible ? stars.x + stars.width + 10 : stars.x
            anchors.verticalCenter: parent.verticalCenter
            visible: meta.status === completePill
            title: visible ? meta.shot.statusText : ""
            kind: StatusKind.Good
        }
        StatusPill {
            id: cancelledPill
            x: completePill.x
            anchors.verticalCenter: parent.verticalCenter
            visible: meta.status === cancelledPill
            title: visible ? meta.shot.statusText : ""
            kind: StatusKind.Neutral
        }
        Text {
            id: toShoot
            x: completePill.x
            anchors.verticalCenter: parent.verticalCenter
            visible: meta.status === toShoot
            text: visible ? meta.shot.statusText : ""
            textFormat: Text.PlainText
            font: HalvoType.caption
            color: HalvoPalette.muted
        }
    }
    ShotPriorityLabel {
        id: priority
        y: facts.height + 8
        label: meta.shot.priorityLabel
        spoken: meta.shot.priorityName
    }
    Item {
        id: schedule
        y: priority.y + priority.height + 8
        visible: meta.shot.scheduleText.length > 0
        width: scheduleText.x + scheduleText.width
        height: Math.max(14, scheduleText.implicitHeight)
        HalvoShellIcon { glyph: "calendar"; size: 14; color: HalvoPalette.muted; anchors.verticalCenter: parent.verticalCenter }
        Text {
            id: scheduleText
            x: 18
            anchors.verticalCenter: parent.verticalCenter
            text: meta.shot.scheduleText
            textFormat: Text.PlainText
            font: HalvoType.caption
            color: HalvoPalette.muted
        }
    }
}
