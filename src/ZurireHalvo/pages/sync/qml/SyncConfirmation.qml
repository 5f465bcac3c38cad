import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvo.Design

// A confirmation of the sync panel: shown while `wanted`; the confirm button or the cancel
// button (Esc too) closes it and says which.
Dialog {
    id: dialog
    property bool wanted: false
    property string message
    property string confirmText
    property string cancelText
    signal confirmed()
    signal cancelled()

    property bool answered: false
    modal: true
    width: 460
    parent: Overlay.overlay
    anchors.centerIn: parent
    onWantedChanged: if (wanted) { answered = false; open() } else close()
    onClosed: if (!answered && wanted) cancelled()

    background: Rectangle { color: HalvoPalette.canvas; radius: 12; border.color: HalvoPalette.rule }
    header: Text {
        text: dialog.title
        visible: text.length > 0
        padding: 16
        bottomPadding: 0
        font: HalvoType.emphasis
        color: HalvoPalette.ink
        wrapMode: Text.Wrap
    }
    contentItem: Text {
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
            SyncQuietButton {
                objectName: dialog.objectName + "-cancel"
                text: dialog.cancelText
                onClicked: { dialog.answered = true; dialog.cancelled() }
            }
            SyncPrimaryButton {
                objectName: dialog.objectName + "-confirm"
                text: dialog.confirmText
                onClicked: { dialog.answered = true; dialog.confirmed() }
            }
        }
    }
}
