import QtQuick
import QtQuick.Controls.Basic
import Halvo.Design

// A scheduled shot: its times, project / act, the title button that opens it, priority, facts,
// the overlap warning and the schedule menu.
Item {
    id: shotRow
    required property var row
    required property var page
    readonly property var t: page.texts

    objectName: "calendar-shot-" + row.shotID
    implicitHeight: Math.max(times.implicitHeight, main.implicitHeight) + 36

    CalendarTimeColumn {
        id: times
        x: 18; y: 18
        start: shotRow.row.startText
        detail: shotRow.row.endText
        extra: shotRow.row.overnightText
    }
    Column {
        id: main
        x: 18 + 88 + 14
        y: 18
        width: shotRow.width - x - 18 - 44 - 14
        spacing: 8
        Text { width: parent.width; text: shotRow.row.context; font: HalvoType.caption; color: HalvoPalette.muted; elide: Text.ElideRight }
        HalvoRowButtonStyle {
            objectName: "calendar-open-shot-" + shotRow.row.shotID
            width: parent.width
            Accessible.name: shotRow.row.title
            ToolTip.visible: hovered
            ToolTip.text: shotRow.t.openShot
            contentItem: Text {
                text: shotRow.row.title
                font: HalvoType.emphasis
                color: HalvoPalette.ink
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: shotRow.page.openShot(shotRow.row.shotID)
        }
        Text { text: shotRow.row.priorityText; font: HalvoType.label; color: HalvoPalette.ink; Accessible.name: shotRow.row.priorityName }
        Flow {
            width: parent.width
            spacing: 10
            Text { text: shotRow.row.durationText; font: HalvoType.caption; color: HalvoPalette.muted }
            Text { text: shotRow.t.separator; font: HalvoType.caption; color: HalvoPalette.muted }
            Text { text: shotRow.row.soundText; font: HalvoType.caption; color: HalvoPalette.muted }
            StatusPill { visible: shotRow.row.complete; title: shotRow.t.complete; kind: StatusKind.Good }
        }
        Text {
            objectName: "calendar-overlap-" + shotRow.row.shotID
            visible: shotRow.row.overlaps
            width: parent.width
            text: "⚠ " + shotRow.t.overlap
            font: HalvoType.caption
            color: HalvoPalette.warning
            wrapMode: Text.Wrap
        }
    }
    HalvoInlineButtonStyle {
        objectName: "calendar-shot-menu-" + shotRow.row.shotID
        x: shotRow.width - 18 - 44
        y: 18
        width: 44
        height: 44
        Accessible.name: shotRow.row.menuName
        ToolTip.visible: hovered
        ToolTip.text: shotRow.t.scheduleTip
        contentItem: Item { HalvoShellIcon { anchors.centerIn: parent; glyph: "more" } }
        onClicked: menu.popup(0, height)
        HalvoMenu {
            id: menu
            HalvoMenuItem { objectName: "calendar-menu-open-shot"; text: shotRow.t.openShot; onTriggered: shotRow.page.openShot(shotRow.row.shotID) }
            HalvoMenuItem {
                objectName: "calendar-menu-edit-schedule"
                text: shotRow.t.editSchedule
                enabled: !shotRow.page.loadFailed
                onTriggered: shotRow.page.beginSchedule(shotRow.row.shotID)
            }
            HalvoMenuSeparator {}
            HalvoMenuItem {
                objectName: "calendar-menu-remove-schedule"
                text: shotRow.t.removeSchedule
                enabled: !shotRow.page.loadFailed
                onTriggered: shotRow.page.removeSchedule(shotRow.row.shotID)
            }
        }
    }
}
