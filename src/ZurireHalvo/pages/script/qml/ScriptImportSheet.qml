import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The import preview: the file's name, the reader's warnings, the text found, the character
// counts and the import action; Cancel (or Esc) drops the preview, Confirm installs it. A
// failed install leaves the sheet open.
Popup {
    id: sheet
    required property var flow
    required property var texts

    objectName: "script-import-sheet"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    onClosed: flow.cancel()
    Connections {
        target: sheet.flow
        function onPendingChanged() { if (sheet.flow.pending) sheet.open(); else sheet.close() }
    }
    background: Rectangle { color: HalvoPalette.canvas; radius: 12; border.color: HalvoPalette.rule }

    contentItem: HalvoSheetFrame {
        requestedWidth: 680
        requestedHeight: 800
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 24
            spacing: 16
            Text {
                Layout.fillWidth: true
                text: sheet.texts.previewTitle
                font: HalvoType.title
                color: HalvoPalette.ink
                wrapMode: Text.Wrap
            }
            Flickable {
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentHeight: body.implicitHeight
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded; Accessible.name: sheet.texts.previewTitle }
                ScriptImportPreviewBody {
                    id: body
                    width: parent.width
                    flow: sheet.flow
                    texts: sheet.texts
                }
            }
            RowLayout {
                Layout.fillWidth: true
                ScriptQuietButtonStyle {
                    objectName: "script-import-cancel"
                    text: sheet.texts.cancel
                    onClicked: sheet.flow.cancel()
                }
                Item { Layout.fillWidth: true }
                HalvoPrimaryButtonStyle {
                    objectName: "script-import-confirm"
                    text: sheet.texts.confirmImport
                    Accessible.name: text
                    enabled: sheet.flow.confirmEnabled
                    onClicked: sheet.flow.confirm()
                }
            }
        }
    }
}
