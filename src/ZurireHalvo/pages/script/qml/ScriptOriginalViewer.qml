import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The viewer of a kept source file, over its checked bytes: a PDF page by page at the sheet's
// width; any other format a note and its export button.
Popup {
    id: sheet
    required property var originals
    required property var texts

    objectName: "script-original-viewer"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    onClosed: originals.closeViewer()
    Connections {
        target: sheet.originals
        function onViewerChanged() { if (sheet.originals.viewing) sheet.open(); else sheet.close() }
    }
    background: Rectangle { color: HalvoPalette.canvas; radius: 12; border.color: HalvoPalette.rule }

    ScriptPdfDocument { id: pdf; data: sheet.originals.viewedPdf }

    contentItem: HalvoSheetFrame {
        requestedWidth: 750
        requestedHeight: 700
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 20
            spacing: 8
            RowLayout {
                Layout.fillWidth: true
                Text {
                    Layout.fillWidth: true
                    text: sheet.originals.viewedName
                    font: HalvoType.emphasis
                    color: HalvoPalette.ink
                    elide: Text.ElideMiddle
                }
                ScriptQuietButtonStyle {
                    objectName: "script-viewer-done"
                    text: sheet.texts.done
                    onClicked: sheet.originals.closeViewer()
                }
            }
            ListView {
                objectName: "script-viewer-pages"
                visible: sheet.originals.viewedIsPdf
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
                objectName: "script-viewer-note"
                visible: !sheet.originals.viewedIsPdf
                Layout.fillWidth: true
                Layout.margins: 16
                text: sheet.texts.formatNote
                font: HalvoType.body
                color: HalvoPalette.ink
                wrapMode: Text.Wrap
            }
            ScriptQuietButtonStyle {
                objectName: "script-viewer-export"
                visible: !sheet.originals.viewedIsPdf
                text: sheet.texts.exportOriginal
                onClicked: sheet.originals.exportViewed()
            }
            Item { visible: !sheet.originals.viewedIsPdf; Layout.fillHeight: true }
        }
    }
}
