import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design

// One active member of the sharing sheet: the shown name, the role and, where the owner may
// change it, the Permission menu (Editor, Viewer, Remove member).
ColumnLayout {
    id: row
    property var member: ({})
    property var texts: ({})
    signal chosen(string role)
    signal removeChosen()

    objectName: "shared-member-" + member.userID
    spacing: 8
    TextEdit {
        Layout.fillWidth: true
        text: row.member.name
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.Wrap
        font: HalvoType.body
        color: HalvoPalette.ink
        Accessible.role: Accessible.StaticText
        Accessible.ignored: !visible
        Accessible.name: text
    }
    RowLayout {
        Layout.fillWidth: true
        Text { text: row.member.roleName; font: HalvoType.caption; color: HalvoPalette.muted }
        Item { Layout.fillWidth: true }
        SharingButton {
            id: permission
            objectName: "shared-member-permission-" + row.member.userID
            visible: row.member.manageable === true
            text: row.texts.permission
            onClicked: menu.popup(permission, 0, permission.height)
            HalvoMenu {
                id: menu
                HalvoMenuItem { objectName: "shared-member-editor"; text: row.texts.editor; onTriggered: row.chosen("editor") }
                HalvoMenuItem { objectName: "shared-member-viewer"; text: row.texts.viewer; onTriggered: row.chosen("viewer") }
                HalvoMenuItem { objectName: "shared-member-remove"; text: row.texts.removeMember; onTriggered: row.removeChosen() }
            }
        }
    }
    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: HalvoPalette.rule }
}
