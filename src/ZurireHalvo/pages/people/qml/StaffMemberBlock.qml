import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// One staff member in the form: name, roles (chosen in a popover), custom role text, the
// same-name merge offers and the contact.
ColumnLayout {
    id: block
    property var member
    property var staff
    objectName: "halvo-member-" + (member.id || "")
    spacing: 10

    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: HalvoPalette.rule }
    RowLayout {
        Layout.fillWidth: true
        spacing: 14
        Text { text: block.staff.texts.name; font: HalvoType.label; color: HalvoPalette.ink; Layout.preferredWidth: 64 }
        HalvoTextField {
            objectName: "halvo-name-" + (block.member.id || "")
            Layout.fillWidth: true
            title: block.staff.texts.enterName
            Accessible.name: block.member.nameLabel || ""
            value: block.member.name || ""
            // Names stay editable in a read-only project; the store refuses and the field snaps back.
            enabled: true
            onTextEdited: block.staff.setMemberField(block.member.id, "name", text)
        }
        HalvoInlineButtonStyle {
            objectName: "halvo-remove-" + (block.member.id || "")
            Accessible.name: block.staff.texts.remove
            onClicked: block.staff.requestRemoval(block.member.id)
            contentItem: Item { implicitWidth: 44; implicitHeight: 44; HalvoSymbol { anchors.centerIn: parent; name: "trash"; size: 18 } }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 14
        Text { text: block.staff.texts.roles; font: HalvoType.label; color: HalvoPalette.ink; Layout.preferredWidth: 64; Layout.alignment: Qt.AlignTop; topPadding: 6 }
        HalvoQuietButtonStyle {
            id: rolesButton
            objectName: "halvo-roles-" + (block.member.id || "")
            text: block.member.rolesText || ""
            Accessible.name: block.staff.texts.chooseRoles
            Accessible.description: text
            onClicked: roles.open()
            RoleChooser { id: roles; member: block.member; staff: block.staff; y: rolesButton.height }
        }
        Item { Layout.fillWidth: true }
    }
    HalvoTextField {
        visible: block.member.hasCustom || false
        objectName: "halvo-custom-" + (block.member.id || "")
        Layout.fillWidth: true
        title: block.staff.texts.customPlaceholder
        Accessible.name: block.staff.texts.customLabel
        value: block.member.customRole || ""
        onTextEdited: block.staff.setMemberField(block.member.id, "customRole", text)
    }
    Repeater {
        model: block.member.sameName || []
        HalvoQuietButtonStyle {
            required property var modelData
            objectName: "halvo-merge-" + block.member.id + "-" + modelData.otherID
            text: modelData.text
            onClicked: block.staff.startMerge(block.member.id, modelData.otherID)
        }
    }
    Rectangle {
        objectName: "halvo-merge-panel"
        visible: block.staff.mergeTarget === block.member.id
        Layout.fillWidth: true
        implicitHeight: mergePanel.implicitHeight + 32
        radius: 12
        color: HalvoPalette.canvas
        ColumnLayout {
            id: mergePanel
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 12
            Text { text: block.staff.texts.mergeQuestion; font: HalvoType.emphasis; color: HalvoPalette.ink }
            Text { Layout.fillWidth: true; text: block.staff.mergeDescription; font: HalvoType.caption; color: HalvoPalette.ink; wrapMode: Text.Wrap }
            RowLayout {
                Layout.fillWidth: true
                HalvoQuietButtonStyle { text: block.staff.texts.cancel; onClicked: block.staff.cancelMerge() }
                Item { Layout.fillWidth: true }
                HalvoQuietButtonStyle { objectName: "halvo-merge-confirm"; text: block.staff.texts.mergeConfirm; onClicked: block.staff.confirmMerge() }
            }
        }
    }
    Text {
        visible: (block.member.sameName || []).length > 0
        Layout.fillWidth: true
        text: block.staff.texts.mergeCaution
        font: HalvoType.caption
        color: HalvoPalette.muted
        wrapMode: Text.Wrap
    }
    ContactFields {
        Layout.fillWidth: true
        texts: block.staff.texts
        idPrefix: "halvo-" + (block.member.id || "") + "-"
        phone: block.member.phone || ""
        email: block.member.email || ""
        notes: block.member.notes || ""
        onEdited: (key, text) => block.staff.setMemberField(block.member.id, key, text)
    }
}
