import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The bell's sheet of waiting shared updates; opening it checks for updates. Esc and Done
// close it.
Popup {
    id: sheet
    objectName: "shared-updates-sheet"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    background: Rectangle { color: HalvoPalette.canvas; radius: 12; border.color: HalvoPalette.rule }
    onOpened: updates.shown()

    readonly property SharedUpdatesModel model: SharedUpdatesModel { id: updates; store: PageServices.store; account: PageServices.account }
    readonly property var t: updates.texts

    contentItem: HalvoSheetFrame {
        objectName: "shared-updates-content"
        requestedWidth: 500
        requestedHeight: 480
        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 20
                spacing: 12
                Text {
                    Layout.fillWidth: true
                    text: sheet.t.title
                    font: HalvoType.title
                    color: HalvoPalette.ink
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                SharingButton { objectName: "shared-updates-done"; text: sheet.t.done; onClicked: sheet.close() }
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: HalvoPalette.rule }
            Flickable {
                id: scroller
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentHeight: body.implicitHeight + 40
                clip: true
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                ColumnLayout {
                    id: body
                    x: 20
                    y: 20
                    width: scroller.width - 40
                    spacing: 20
                    SharingLabel {
                        objectName: "shared-updates-empty"
                        Layout.fillWidth: true
                        visible: updates.count === 0
                        symbol: "checkmark.circle"
                        text: sheet.t.empty
                    }
                    Text {
                        Layout.fillWidth: true
                        visible: updates.count === 0
                        text: sheet.t.emptyText
                        font: HalvoType.body
                        color: HalvoPalette.muted
                        wrapMode: Text.Wrap
                    }
                    Repeater {
                        model: updates.rows
                        delegate: ColumnLayout {
                            required property var modelData
                            objectName: "shared-update-" + modelData.projectID
                            Layout.fillWidth: true
                            spacing: 10
                            Text { Layout.fillWidth: true; text: modelData.title; font: HalvoType.emphasis; color: HalvoPalette.ink; wrapMode: Text.Wrap }
                            Text { Layout.fillWidth: true; text: modelData.who; font: HalvoType.body; color: HalvoPalette.ink; wrapMode: Text.Wrap }
                            SharingButton {
                                objectName: "shared-update-sync-" + modelData.projectID
                                text: sheet.t.sync
                                enabled: updates.available
                                onClicked: updates.syncProject(modelData.projectID)
                            }
                            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: HalvoPalette.rule }
                        }
                    }
                    SharingButton {
                        objectName: "shared-updates-sync-all"
                        visible: updates.count > 0
                        enabled: updates.available
                        text: sheet.t.syncAll
                        onClicked: updates.syncAll()
                    }
                    SharingButton {
                        objectName: "shared-updates-check"
                        enabled: updates.available
                        text: sheet.t.check
                        onClicked: updates.check()
                    }
                    BusyIndicator { visible: updates.syncing; running: visible; implicitWidth: 28; implicitHeight: 28 }
                    TextEdit {
                        objectName: "shared-updates-detail"
                        Layout.fillWidth: true
                        visible: updates.detail.length > 0
                        text: updates.detail
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.Wrap
                        font: HalvoType.caption
                        color: HalvoPalette.muted
                    }
                    Text { Layout.fillWidth: true; text: sheet.t.footer; font: HalvoType.caption; color: HalvoPalette.muted; wrapMode: Text.Wrap }
                }
            }
        }
    }
}
