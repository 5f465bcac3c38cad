import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The overview's script PDF button and its options sheet (the heading language), from which
// the PDF is saved. `identity` names the button; the sheet's controls add their own endings.
HalvoQuietButtonStyle {
    id: button
    required property string projectID
    property string identity: "overview-script-pdf"
    readonly property var t: pdfExport.texts

    objectName: identity
    glyph: "export"
    text: t.button
    enabled: pdfExport.available
    onClicked: pdfExport.press()

    ScriptPdfButtonModel {
        id: pdfExport
        store: PageServices.store
        projectID: button.projectID
        onOptionsChanged: options ? sheet.open() : sheet.close()
    }

    Popup {
        id: sheet
        objectName: button.identity + "-options"
        parent: T.Overlay.overlay
        anchors.centerIn: parent
        modal: true
        focus: true
        padding: 24
        closePolicy: Popup.CloseOnEscape
        onClosed: pdfExport.cancel()
        background: Rectangle { color: HalvoPalette.canvas; radius: 12; border.color: HalvoPalette.rule }
        contentItem: ColumnLayout {
            spacing: 20
            implicitWidth: Math.max(300, Math.min(500, (sheet.parent ? sheet.parent.width : 540) - 88))
            Text {
                Layout.fillWidth: true
                text: button.t.optionsTitle
                font: HalvoType.title
                color: HalvoPalette.ink
                wrapMode: Text.Wrap
            }
            Text {
                Layout.fillWidth: true
                text: button.t.optionsNote
                font: HalvoType.body
                color: HalvoPalette.ink
                wrapMode: Text.Wrap
            }
            HalvoValueMenu {
                identity: button.identity + "-language"
                Layout.fillWidth: true
                title: button.t.headingLanguage
                showsTitle: true
                options: pdfExport.headingOptions
                selection: pdfExport.headingLanguage
                onActivated: (value) => pdfExport.headingLanguage = value
            }
            RowLayout {
                Layout.fillWidth: true
                ScriptQuietButtonStyle {
                    objectName: button.identity + "-cancel"
                    text: button.t.cancel
                    onClicked: pdfExport.cancel()
                }
                Item { Layout.fillWidth: true }
                HalvoPrimaryButtonStyle {
                    objectName: button.identity + "-continue"
                    text: button.t["continue"]
                    Accessible.name: text
                    onClicked: pdfExport.continueExport()
                }
            }
        }
    }
}
