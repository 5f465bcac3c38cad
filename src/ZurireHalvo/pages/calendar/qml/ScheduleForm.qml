import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The schedule sheet's fields and notes.
ColumnLayout {
    id: form
    required property var model
    readonly property var t: model.texts
    spacing: 22

    PageHeading { Layout.fillWidth: true; eyebrow: form.t.eyebrow; title: form.t.title }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 18
        HalvoValueMenu {
            identity: "schedule-shot-menu"
            Layout.fillWidth: true
            title: form.t.shot
            selection: form.model.selected
            options: form.model.shotOptions
            onActivated: function (value) { form.model.selected = value }
        }
        Text { text: form.t.start; font: HalvoType.label; color: HalvoPalette.ink }
        DateTimeField {
            objectName: "schedule-start"
            title: form.t.start
            value: form.model.date
            onPicked: function (instant) { form.model.date = instant }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Text { text: form.t.duration; font: HalvoType.body; color: HalvoPalette.ink }
            Item { Layout.fillWidth: true }
            HalvoTextField {
                objectName: "schedule-duration"
                Layout.preferredWidth: 76
                title: form.t.minutes
                Accessible.name: form.t.durationName
                value: form.model.durationText
                onTextEdited: form.model.durationText = text
            }
            Text { text: form.t.min; font: HalvoType.body; color: HalvoPalette.muted }
            Row {
                Accessible.name: form.t.adjust
                Repeater {
                    model: [["schedule-duration-down", "−", -1], ["schedule-duration-up", "+", 1]]
                    HalvoQuietButtonStyle {
                        required property var modelData
                        objectName: modelData[0]
                        text: modelData[1]
                        Accessible.name: modelData[2] < 0 ? form.t.shorter : form.t.longer
                        onClicked: form.model.step(modelData[2])
                    }
                }
            }
        }
        Text {
            objectName: "schedule-status"
            Layout.fillWidth: true
            text: form.model.statusText
            font: HalvoType.label
            color: form.model.statusWarning ? HalvoPalette.warning : HalvoPalette.muted
            wrapMode: Text.Wrap
        }
    }
    Text {
        objectName: "schedule-already"
        visible: form.model.alreadyScheduled
        Layout.fillWidth: true
        text: form.t.already
        font: HalvoType.caption
        color: HalvoPalette.muted
        wrapMode: Text.Wrap
    }
    Rectangle {
        objectName: "schedule-conflicts"
        visible: form.model.conflictCount > 0
        Layout.fillWidth: true
        implicitHeight: conflicts.implicitHeight + 28
        radius: 24
        color: Qt.rgba(HalvoPalette.warning.r, HalvoPalette.warning.g, HalvoPalette.warning.b, 0.07)
        Column {
            id: conflicts
            x: 14; y: 14
            width: parent.width - 28
            spacing: 7
            Text {
                objectName: "schedule-conflict-title"
                width: parent.width
                text: "⚠ " + form.model.conflictTitle
                font: HalvoType.font(14, HalvoType.Medium)
                color: HalvoPalette.warning
                wrapMode: Text.Wrap
            }
            Repeater {
                model: form.model.conflictLines
                Text {
                    required property string modelData
                    width: conflicts.width
                    text: modelData
                    font: HalvoType.caption
                    color: HalvoPalette.muted
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
            Text { width: parent.width; text: form.t.canSave; font: HalvoType.caption; color: HalvoPalette.muted; wrapMode: Text.Wrap }
        }
    }
}
