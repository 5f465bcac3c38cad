import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvo.Design

// The confirmation of a sharing change: open while `message` is set; Confirm (in the danger
// colour when `destructive`) or Cancel, Esc and any other dismissal say which.
Dialog {
    id: dialog
    property string message
    property bool destructive: false
    property string confirmText
    property string cancelText
    signal confirmed()
    signal cancelled()

    property bool answered: false
    modal: true
    width: 440
    parent: Overlay.overlay
    anchors.centerIn: parent
    onMessageChanged: if (message.length > 0) { answered = false; open() } else close()
    onClosed: if (!answered && message.length > 0) cancelled()

    background: Rectangle { color: HalvoPalette.canvas; radius: 12; border.color: HalvoPalette.rule }
    header: Text {
        text: dialog.title
        padding: 16
        bottomPadding: 0
        font: HalvoType.emphasis
        color: HalvoPalette.ink
        wrapMode: Text.Wrap
    }
    contentItem: Text {
        objectName: dialog.objectName + "-message"
        text: dialog.message
        wrapMode: Text.Wrap
        font: HalvoType.body
        color: HalvoPalette.ink
    }
    footer: Item {
        SheetFocus {}
        implicitHeight: buttons.implicitHeight + 24
        RowLayout {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            SharingButton {
                objectName: dialog.objectName + "-cancel"
                text: dialog.cancelText
                onClicked: { dialog.answered = true; dialog.cancelled() }
            }
            SharingButton {
                objectName: dialog.objectName + "-confirm"
                text: dialog.confirmText
                destructive: dialog.destructive
                onClicked: { dialog.answered = true; dialog.confirmed() }
            }
        }
    }
}
