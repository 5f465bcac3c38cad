import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The state section of the sharing sheet: private (with the enable button), waiting, removed,
// or shared with the member rows and, for an owner, the form that adds an account.
ColumnLayout {
    id: section
    required property SharedProjectSheetModel model
    readonly property var t: model.texts
    readonly property string state: model.state

    spacing: 14

    SharingLabel {
        objectName: "sharing-state"
        Layout.fillWidth: true
        symbol: section.state === "shared" ? section.model.stateSymbol : "lock"
        text: section.model.stateTitle
        font: HalvoType.emphasis
    }
    Text {
        Layout.fillWidth: true
        visible: section.state === "private"
        text: section.t.privateText
        font: HalvoType.body
        color: HalvoPalette.muted
        wrapMode: Text.Wrap
    }
    SharingButton {
        objectName: "shared-project-publish"
        visible: section.state === "private"
        text: section.t.publish
        onClicked: section.model.askPublish()
    }
    Text {
        Layout.fillWidth: true
        visible: section.state === "removed" || section.state === "shared"
        text: section.t.explanation
        font: HalvoType.body
        color: HalvoPalette.muted
        wrapMode: Text.Wrap
    }
    Repeater {
        model: section.state === "shared" ? section.model.members : []
        delegate: SharedMemberRow {
            required property var modelData
            Layout.fillWidth: true
            member: modelData
            texts: section.t
            onChosen: (role) => section.model.askChange(modelData.userID, role)
            onRemoveChosen: section.model.askRemove(modelData.userID)
        }
    }
    ColumnLayout {
        visible: section.model.owner
        Layout.fillWidth: true
        spacing: 10
        Text { text: section.t.addHeading; font: HalvoType.emphasis; color: HalvoPalette.ink }
        HalvoFormInputSurface {
            id: identityField
            objectName: "shared-member-identity"
            Layout.fillWidth: true
            placeholderText: section.t.identityTitle
            Accessible.name: section.t.identityTitle
            focused: activeFocus
            onTextEdited: section.model.identity = text
            Connections {
                target: section.model
                function onIdentityChanged() {
                    if (!identityField.inputMethodComposing && identityField.text !== section.model.identity)
                        identityField.text = section.model.identity
                }
            }
        }
        Text { text: section.t.memberPermission; font: HalvoType.caption; color: HalvoPalette.muted }
        Row {
            spacing: 4
            Accessible.role: Accessible.Grouping
            Accessible.ignored: !visible
            Accessible.name: section.t.memberPermission
            Repeater {
                model: ["editor", "viewer"]
                delegate: HalvoQuietButtonStyle {
                    required property string modelData
                    objectName: "shared-member-role-" + modelData
                    checkable: true
                    checked: section.model.role === modelData
                    text: modelData === "editor" ? section.t.editorRole : section.t.viewerRole
                    Accessible.role: Accessible.RadioButton
                    Accessible.checked: checked
                    background: Rectangle {
                        radius: 8
                        color: parent.checked ? HalvoPalette.selected : HalvoPalette.button
                        border.width: parent.checked ? 2 : 0
                        border.color: HalvoPalette.ink
                    }
                    onClicked: section.model.role = modelData
                }
            }
        }
        SharingButton {
            objectName: "shared-member-add"
            text: section.t.add
            enabled: section.model.canAdd
            onClicked: section.model.askAdd()
        }
    }
}
