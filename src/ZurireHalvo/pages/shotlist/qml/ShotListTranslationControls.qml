import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The translation block of the export sheet: source language, targets, the run's buttons and
// progress, and every translatable text with its status per target.
ColumnLayout {
    id: block
    required property var model
    required property string identity
    readonly property var t: model.texts

    spacing: 12
    HalvoValueMenu {
        identity: block.identity + "-source"
        Layout.fillWidth: true
        title: block.t.source || ""
        showsTitle: true
        options: block.model.sourceOptions
        selection: block.model.source
        enabled: !block.model.running
        onActivated: (value) => block.model.source = value
    }
    Text {
        objectName: block.identity + "-targets"
        text: block.model.targetsLine
        font: HalvoType.label
        color: HalvoPalette.ink
    }
    Text {
        Layout.fillWidth: true
        text: block.t.detectionNote || ""
        font: HalvoType.caption
        color: HalvoPalette.muted
        wrapMode: Text.Wrap
    }
    Row {
        Layout.alignment: Qt.AlignHCenter
        spacing: 12
        HalvoQuietButtonStyle {
            objectName: block.identity + "-start"
            text: block.model.startTitle
            Accessible.name: text
            enabled: !block.model.running
            onClicked: block.model.startTranslation()
        }
        HalvoQuietButtonStyle {
            objectName: block.identity + "-cancel"
            visible: block.model.running
            text: block.t.cancel || ""
            Accessible.name: text
            onClicked: block.model.cancelTranslation()
        }
    }
    Text {
        objectName: block.identity + "-progress"
        visible: block.model.progress !== ""
        text: block.model.progress
        font: HalvoType.label
        color: HalvoPalette.ink
    }
    HalvoSwitch {
        objectName: block.identity + "-continue"
        visible: block.model.offersContinue
        Layout.fillWidth: true
        text: block.t["continue"] || ""
        checked: block.model.allowOriginal
        onToggledTo: (on) => block.model.allowOriginal = on
    }
    Repeater {
        model: block.model.fields
        delegate: ColumnLayout {
            required property var modelData
            objectName: block.identity + "-field-" + modelData.id
            Layout.fillWidth: true
            spacing: 6
            Text { text: modelData.context; font: HalvoType.caption; color: HalvoPalette.muted }
            TextEdit {
                Layout.fillWidth: true
                text: modelData.source
                font: HalvoType.label
                color: HalvoPalette.ink
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
            }
            Repeater {
                model: modelData.lines
                delegate: TextEdit {
                    required property string modelData
                    Layout.fillWidth: true
                    text: modelData
                    font: HalvoType.label
                    color: HalvoPalette.ink
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                }
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: HalvoPalette.rule }
        }
    }
}
