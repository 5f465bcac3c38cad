import QtQuick
import Halvo.Design
import Halvo.Pages

// The facts shared by a shot's row and tile: takes, best stars, status, priority and start.
Column {
    id: meta
    property ShotCard shot
    spacing: 8
    Row {
        spacing: 10
        Text { text: meta.shot.takesText; font: HalvoType.caption; color: HalvoPalette.ink }
        Text {
            visible: meta.shot.starsText.length > 0
            text: meta.shot.starsText
            font: HalvoType.caption
            color: HalvoPalette.warning
        }
        // One pill per kind: a pill changing kind would draw its glyph anew in the other colour
        // each time a reused tile shows another shot.
        StatusPill {
            anchors.verticalCenter: parent.verticalCenter
            visible: meta.shot.status === "complete"
            title: meta.shot.statusText
            kind: StatusKind.Good
        }
        StatusPill {
            anchors.verticalCenter: parent.verticalCenter
            visible: meta.shot.status === "cancelled"
            title: meta.shot.statusText
            kind: StatusKind.Neutral
        }
        Text {
            visible: meta.shot.status === "toShoot"
            text: meta.shot.statusText
            font: HalvoType.caption
            color: HalvoPalette.muted
        }
    }
    ShotPriorityLabel { label: meta.shot.priorityLabel; spoken: meta.shot.priorityName }
    Row {
        visible: meta.shot.scheduleText.length > 0
        spacing: 4
        HalvoShellIcon { glyph: "calendar"; size: 14; color: HalvoPalette.muted; anchors.verticalCenter: parent.verticalCenter }
        Text { text: meta.shot.scheduleText; font: HalvoType.caption; color: HalvoPalette.muted }
    }
}
