import QtQuick
import QtQuick.Controls.Basic
import Halvo.Design
import Halvo.Pages

// A shot's controls line: "Edit shot" (rows only), "New take" and, at the end, the shot
// actions menu.
Item {
    id: controls
    property ShotCard shot
    property var act
    property var page
    property bool showEdit: true
    implicitHeight: Math.max(newTake.implicitHeight, more.implicitHeight)

    // Rows only: tiles build no hidden button.
    Loader {
        id: edit
        active: controls.showEdit
        visible: active
        sourceComponent: HalvoQuietButtonStyle {
            objectName: "shot-edit-" + controls.shot.id
            text: controls.page.texts.editShot
            onClicked: controls.act.open(controls.shot.id)
        }
    }
    HalvoQuietButtonStyle {
        id: newTake
        x: edit.active ? edit.width + 10 : 0
        objectName: "shot-new-take-" + controls.shot.id
        glyph: "add"
        text: controls.page.texts.newTake
        enabled: !controls.shot.cancelled
        onClicked: controls.act.newTake(controls.shot.id)
    }
    HalvoQuietButtonStyle {
        id: more
        anchors.right: parent.right
        objectName: "shot-actions-" + controls.shot.id
        glyph: "more"
        text: ""
        Accessible.name: controls.page.texts.shotActions
        // Built when opened: a menu per shot would cost every row and tile its creation.
        onClicked: {
            const menu = menuComponent.createObject(more)
            menu.closed.connect(menu.destroy)
            menu.popup(more, 0, more.height)
        }
    }
    Component {
        id: menuComponent
        HalvoMenu {
            objectName: "shot-actions-menu-" + controls.shot.id
            HalvoMenuItem {
                objectName: "shot-move-up-" + controls.shot.id
                text: controls.page.texts.moveUp
                enabled: !controls.shot.firstShot
                onTriggered: controls.act.move(controls.shot.id, -1)
            }
            HalvoMenuItem {
                objectName: "shot-move-down-" + controls.shot.id
                text: controls.page.texts.moveDown
                enabled: !controls.shot.lastShot
                onTriggered: controls.act.move(controls.shot.id, 1)
            }
            HalvoMenuItem {
                objectName: "shot-insert-after-" + controls.shot.id
                text: controls.page.texts.insertAfter
                onTriggered: controls.act.insertAfter(controls.shot.id)
            }
            HalvoMenuSeparator {}
            HalvoMenuItem {
                objectName: "delete-record-" + controls.shot.id
                text: controls.page.texts.deleteShot
                destructive: true
                onTriggered: controls.page.shell.alerts.requestDeletion(controls.shot.id)
            }
            HalvoMenuItem {
                objectName: "shot-cancel-" + controls.shot.id
                text: controls.shot.cancelText
                onTriggered: controls.act.toggleCancelled(controls.shot.id)
            }
        }
    }
}
