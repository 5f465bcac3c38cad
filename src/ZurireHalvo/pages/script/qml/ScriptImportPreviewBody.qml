import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// What the import preview shows of a read file, above its buttons.
ColumnLayout {
    id: body
    required property var flow
    required property var texts
    spacing: 16

    Text {
        objectName: "script-import-name"
        Layout.fillWidth: true
        text: body.flow.name
        font: HalvoType.emphasis
        color: HalvoPalette.ink
        wrapMode: Text.WrapAnywhere
    }
    Repeater {
        model: body.flow.warnings
        delegate: Text {
            required property string modelData
            Layout.fillWidth: true
            text: modelData
            font: HalvoType.label
            color: HalvoPalette.ink
            wrapMode: Text.Wrap
        }
    }
    Text {
        objectName: "script-import-no-text"
        visible: !body.flow.canImportText
        Layout.fillWidth: true
        text: body.texts.noText
        font: HalvoType.label
        color: HalvoPalette.warning
        wrapMode: Text.Wrap
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: Math.max(180, Math.min(340, found.implicitHeight)) + 24
        radius: 8
        color: HalvoPalette.card
        Flickable {
            anchors.fill: parent
            anchors.margins: 12
            clip: true
            contentHeight: found.implicitHeight
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded; Accessible.name: body.texts.previewTitle }
            TextEdit {
                id: found
                objectName: "script-import-text"
                width: parent.width
                readOnly: true
                selectByMouse: true
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                text: body.flow.text.length > 0 ? body.flow.text : body.texts.noExtractableText
                font: HalvoType.body
                color: HalvoPalette.ink
                selectionColor: HalvoPalette.selected
            }
        }
    }
    Text {
        objectName: "script-import-counts"
        Layout.fillWidth: true
        text: body.flow.counts
        font: HalvoType.caption
        color: HalvoPalette.muted
    }
    HalvoValueMenu {
        identity: "script-import-mode"
        Layout.fillWidth: true
        title: body.texts.importAction
        showsTitle: true
        options: body.flow.modeOptions
        selection: body.flow.mode
        enabled: body.flow.canImportText
        onActivated: (value) => body.flow.mode = value
    }
    Text {
        objectName: "script-import-replace-note"
        visible: body.flow.replaceNote
        Layout.fillWidth: true
        text: body.texts.replaceNote
        font: HalvoType.label
        color: HalvoPalette.warning
        wrapMode: Text.Wrap
    }
}
