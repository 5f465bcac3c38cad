import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The content of the sharing sheet: header, the state section, the caption, the outcome line
// and the refresh button, all disabled while an operation runs (Done stays usable).
HalvoSheetFrame {
    id: frame
    property alias projectID: sheetModel.projectID
    readonly property alias model: sheetModel
    readonly property var t: sheetModel.texts
    signal done()

    objectName: "shared-project-sheet-content"
    requestedWidth: 520
    requestedHeight: 580

    SharedProjectSheetModel { id: sheetModel; store: PageServices.store; account: PageServices.account }
    Component.onCompleted: sheetModel.load()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 20
            spacing: 12
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 5
                Text { text: frame.t.title; font: HalvoType.title; color: HalvoPalette.ink; Accessible.role: Accessible.Heading; Accessible.name: text }
                Text {
                    Layout.fillWidth: true
                    text: sheetModel.projectTitle
                    font: HalvoType.body
                    color: HalvoPalette.muted
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
            SharingButton { objectName: "shared-project-done"; Layout.alignment: Qt.AlignTop; text: frame.t.done; onClicked: frame.done() }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: HalvoPalette.rule }
        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: body.implicitHeight + 40
            clip: true
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded; Accessible.name: frame.t.title }
            ColumnLayout {
                id: body
                x: 20
                y: 20
                width: scroller.width - 40
                spacing: 20
                enabled: !sheetModel.busy
                SharedProjectState { Layout.fillWidth: true; model: sheetModel }
                Text { Layout.fillWidth: true; text: frame.t.caption; font: HalvoType.caption; color: HalvoPalette.muted; wrapMode: Text.Wrap }
                TextEdit {
                    objectName: "sharing-message"
                    Layout.fillWidth: true
                    visible: sheetModel.message.length > 0
                    text: sheetModel.message
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font: HalvoType.body
                    color: HalvoPalette.ink
                    Accessible.role: Accessible.StaticText
                    Accessible.ignored: !visible
                    Accessible.name: text
                }
                SharingButton { objectName: "shared-project-refresh"; text: frame.t.refresh; onClicked: sheetModel.load() }
                BusyIndicator { visible: sheetModel.busy; running: visible; implicitWidth: 28; implicitHeight: 28; Accessible.ignored: !visible }
            }
        }
    }

    SharingConfirmation {
        objectName: "sharing-confirmation"
        title: frame.t.confirmTitle
        message: sheetModel.confirmation
        destructive: sheetModel.pendingDestructive
        confirmText: frame.t.confirm
        cancelText: frame.t.cancel
        onConfirmed: sheetModel.confirm()
        onCancelled: sheetModel.cancel()
    }
}
