import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// Whether and when the shot is shot: the toggle, the start, the duration in minutes and the end.
// No gating of its own: on a project that may not be edited the store refuses and the fields
// show the stored values again.
Column {
    id: fields
    property string routeKey
    readonly property alias model: model
    readonly property var t: model.texts

    spacing: 14

    ScheduleFieldsModel { id: model; store: PageServices.store; routeKey: fields.routeKey }

    HalvoSwitch {
        objectName: "schedule-toggle"
        text: fields.t.toggle
        font: HalvoType.label
        checked: model.scheduled
        Accessible.name: text
        onToggled: { model.setScheduled(checked); checked = Qt.binding(() => model.scheduled) }
    }
    Column {
        visible: model.scheduled
        width: parent.width
        spacing: 14
        Column {
            spacing: 6
            Text { text: fields.t.start; font: HalvoType.caption; color: HalvoPalette.muted }
            DateTimeField {
                objectName: "schedule-start"
                title: fields.t.start
                value: model.start
                showsTime: true
                onPicked: function (instant) { model.setStart(instant) }
            }
        }
        RowLayout {
            width: parent.width
            Text { text: fields.t.minutes; font: HalvoType.caption; color: HalvoPalette.muted }
            Item { Layout.fillWidth: true }
            HalvoTextField {
                objectName: "schedule-duration"
                Layout.preferredWidth: 64
                horizontalAlignment: TextInput.AlignRight
                title: fields.t.durationLabel
                value: model.durationText
                commitsOnFinish: true
                onEditingFinished: model.commitDuration(text)
                onAccepted: model.commitDuration(text)
            }
        }
        Rectangle { width: parent.width; height: 1; color: HalvoPalette.rule }
        RowLayout {
            width: parent.width
            Text { text: fields.t.end; font: HalvoType.caption; color: HalvoPalette.muted }
            Item { Layout.fillWidth: true }
            Text { objectName: "schedule-end"; text: model.endText; font: HalvoType.caption; color: HalvoPalette.ink }
        }
    }
    Text {
        visible: !model.scheduled
        width: parent.width
        text: fields.t.hint
        font: HalvoType.label
        color: HalvoPalette.muted
        wrapMode: Text.Wrap
    }
}
