import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The shot-list export sheet: export language, images, the optional translation of the user's
// texts, and the preview. `present(projectID)` opens it when the store saved.
Popup {
    id: sheet
    property string identity: "shot-list-export"
    readonly property alias model: exporter
    readonly property var t: exporter.texts

    function present(projectID) { if (exporter.present(projectID)) open() }

    objectName: identity
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    onClosed: exporter.close()
    background: Rectangle { color: HalvoPalette.canvas; radius: 12; border.color: HalvoPalette.rule }

    ShotListExportModel {
        id: exporter
        store: PageServices.store
        onOpenChanged: if (!open) sheet.close()
        onPreviewChanged: previewing ? preview.open() : preview.close()
    }
    ShotListPDFPreview { id: preview; model: exporter; identity: sheet.identity + "-preview" }

    contentItem: HalvoSheetFrame {
        requestedWidth: 640
        requestedHeight: 600
        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 12
                Text {
                    Layout.fillWidth: true
                    text: sheet.t.title || ""
                    font: HalvoType.emphasis
                    color: HalvoPalette.ink
                    horizontalAlignment: Text.AlignHCenter
                }
                HalvoQuietButtonStyle {
                    objectName: sheet.identity + "-close"
                    text: sheet.t.close || ""
                    Accessible.name: text
                    onClicked: exporter.close()
                }
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: HalvoPalette.rule }
            Flickable {
                objectName: sheet.identity + "-scroll"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentWidth: width
                contentHeight: options.implicitHeight + 48
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
                ShotListOptions {
                    id: options
                    x: 24
                    y: 24
                    width: parent.width - 48
                    model: exporter
                    identity: sheet.identity
                }
            }
        }
    }
}
