import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The rendered shot list, page by page, with "Back to options" and "Save PDF…". It shows the
// bytes it was given; what is saved is what is shown.
Popup {
    id: preview
    required property var model
    property string identity: "shot-list-preview"
    readonly property var t: model.texts

    objectName: identity
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    onClosed: model.closePreview()
    background: Rectangle { color: HalvoPalette.canvas; radius: 12; border.color: HalvoPalette.rule }

    ScriptPdfDocument { id: pdf; data: preview.model.previewData }

    contentItem: HalvoSheetFrame {
        requestedWidth: 680
        requestedHeight: 680
        ColumnLayout {
            anchors.fill: parent
            spacing: 8
            Text {
                Layout.fillWidth: true
                Layout.topMargin: 12
                text: preview.t.title || ""
                font: HalvoType.emphasis
                color: HalvoPalette.ink
                horizontalAlignment: Text.AlignHCenter
            }
            ListView {
                objectName: preview.identity + "-pages"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumHeight: 180
                clip: true
                spacing: 8
                model: pdf.pageCount
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                delegate: ScriptPdfPage {
                    required property int index
                    width: ListView.view.width
                    height: width * pdf.pageAspect(index)
                    document: pdf
                    page: index
                }
            }
            Text {
                objectName: preview.identity + "-error"
                visible: preview.model.previewError !== ""
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                text: preview.model.previewError
                font: HalvoType.label
                color: HalvoPalette.danger
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
            Row {
                Layout.alignment: Qt.AlignHCenter
                Layout.margins: 12
                spacing: 12
                HalvoQuietButtonStyle {
                    objectName: preview.identity + "-back"
                    text: preview.t.back || ""
                    Accessible.name: text
                    onClicked: preview.model.closePreview()
                }
                HalvoPrimaryButtonStyle {
                    objectName: preview.identity + "-save"
                    text: preview.t.save || ""
                    Accessible.name: text
                    onClicked: preview.model.savePreview()
                }
            }
        }
    }
}
