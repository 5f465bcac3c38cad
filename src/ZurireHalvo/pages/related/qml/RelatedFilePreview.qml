import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The large read-only preview of one reference: the header with its actions, the failure line,
// the area that suits the location (rebuilt whenever its key changes) and the footer.
Popup {
    id: sheet
    required property string projectID
    readonly property alias model: previewModel
    readonly property var t: previewModel.texts

    objectName: "related-preview"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    background: Rectangle { color: HalvoPalette.canvas; radius: 12; border.color: HalvoPalette.rule }

    function show(fileID) {
        if (previewModel.begin(sheet.projectID, fileID))
            open()
    }

    RelatedPreviewModel { id: previewModel; store: PageServices.store }

    contentItem: HalvoSheetFrame {
        objectName: "related-preview-sheet"
        requestedWidth: 1100
        requestedHeight: 800
        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            RelatedPreviewHeader { Layout.fillWidth: true; Layout.margins: 18; preview: previewModel; onCloseRequested: sheet.close() }
            Rectangle { Layout.fillWidth: true; height: 1; color: HalvoPalette.rule }
            Text {
                objectName: "related-preview-failure"
                visible: previewModel.failure.length > 0
                Layout.fillWidth: true
                Layout.margins: 10
                text: previewModel.failure
                color: HalvoPalette.danger
                font: HalvoType.body
                wrapMode: Text.Wrap
            }
            Repeater {
                // One delegate per key: a new key builds the area anew.
                model: sheet.visible ? [previewModel.areaKey] : []
                delegate: RelatedPreviewArea {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    preview: previewModel
                }
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: HalvoPalette.rule }
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 12
                Text {
                    Layout.fillWidth: true
                    text: sheet.t.footer
                    font: HalvoType.caption
                    color: HalvoPalette.muted
                    wrapMode: Text.Wrap
                }
                HalvoQuietButtonStyle {
                    objectName: "related-preview-reveal"
                    visible: previewModel.canReveal
                    text: sheet.t.reveal
                    onClicked: previewModel.reveal()
                }
            }
        }
    }
}
