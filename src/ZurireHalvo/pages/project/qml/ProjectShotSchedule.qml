import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The project's shot schedule: every shot in shooting order, or those starting on one day.
ColumnLayout {
    id: scheduleView
    required property var shell
    required property string projectID
    visible: !schedule.missing
    spacing: 16

    ShotScheduleModel {
        id: schedule
        store: PageServices.store
        projectID: scheduleView.projectID
        onNavigate: (route) => scheduleView.shell.go(route)
    }

    Text { text: schedule.texts.heading; font: HalvoType.heading; color: HalvoPalette.ink; Accessible.role: Accessible.Heading; Accessible.name: text }
    HalvoSwitch {
        objectName: "schedule-by-day"
        text: schedule.texts.filter
        Accessible.name: text
        font: HalvoType.label
        checked: schedule.byDay
        onToggled: schedule.byDay = checked
    }
    DateTimeField {
        objectName: "schedule-day"
        visible: schedule.byDay
        title: schedule.texts.day
        showsTime: false
        value: schedule.dayInstant
        onPicked: (instant) => schedule.setDayInstant(instant)
    }
    Text { Layout.fillWidth: true; text: schedule.texts.explanation; font: HalvoType.caption; color: HalvoPalette.muted; wrapMode: Text.Wrap }
    Text { visible: schedule.empty; Layout.fillWidth: true; text: schedule.texts.empty; font: HalvoType.label; color: HalvoPalette.muted; wrapMode: Text.Wrap }
    Repeater {
        model: schedule.rows
        delegate: ColumnLayout {
            required property var model
            Layout.fillWidth: true
            spacing: 0
            HalvoRowButtonStyle {
                objectName: "schedule-row-" + model.id
                Layout.fillWidth: true
                Accessible.name: model.placeText
                Accessible.description: [model.orderText, model.priorityText, model.startText, model.cancelledText, model.actionsText]
                                        .filter(function (s) { return s.length > 0 }).join(", ")
                onClicked: schedule.open(model.actID, model.id)
                // The text keeps clear of the hover fill's edges.
                leftPadding: 12
                rightPadding: 12
                topPadding: 12
                bottomPadding: 12
                contentItem: ColumnLayout {
                    spacing: 8
                    Text { text: model.orderText; font: HalvoType.label; color: HalvoPalette.ink }
                    Text { Layout.fillWidth: true; text: model.placeText; font: HalvoType.heading; color: HalvoPalette.ink; wrapMode: Text.Wrap }
                    Text { text: model.priorityText; font: HalvoType.caption; color: HalvoPalette.muted }
                    Text { visible: model.startText.length > 0; text: model.startText; font: HalvoType.caption; color: HalvoPalette.muted }
                    Text { visible: model.cancelledText.length > 0; text: model.cancelledText; font: HalvoType.label; color: HalvoPalette.muted }
                    Text { visible: model.actionsText.length > 0; Layout.fillWidth: true; text: model.actionsText; font: HalvoType.label; color: HalvoPalette.ink; wrapMode: Text.Wrap }
                }
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: HalvoPalette.rule }
        }
    }
}
