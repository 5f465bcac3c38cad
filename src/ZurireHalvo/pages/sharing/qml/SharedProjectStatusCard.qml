import QtQuick
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The sharing status card at the top of a shared project's page: nothing for a private project
// or one whose access was removed.
Rectangle {
    id: card
    property alias projectID: status.projectID
    readonly property alias model: status
    readonly property var t: status.texts

    objectName: "shared-project-status"
    visible: status.visible
    implicitHeight: visible ? body.implicitHeight + 32 : 0
    radius: 16
    color: Qt.rgba(HalvoPalette.ink.r, HalvoPalette.ink.g, HalvoPalette.ink.b, 0.05)

    SharedProjectStatusModel { id: status; store: PageServices.store; account: PageServices.account }
    onVisibleChanged: status.shown()
    onProjectIDChanged: status.shown()
    Component.onCompleted: status.shown()

    ColumnLayout {
        id: body
        x: 16
        y: 16
        width: card.width - 32
        spacing: 12
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            SharingLabel {
                objectName: "shared-project-members"
                Layout.fillWidth: true
                symbol: "person.2"
                text: card.t.heading
                font: HalvoType.emphasis
            }
            Text { Layout.alignment: Qt.AlignTop; text: status.role; font: HalvoType.caption; color: HalvoPalette.muted }
        }
        Text {
            Layout.fillWidth: true
            visible: !status.membersLoaded
            text: card.t.connect
            font: HalvoType.caption
            color: HalvoPalette.muted
            wrapMode: Text.Wrap
        }
        Repeater {
            model: status.members
            delegate: RowLayout {
                required property var modelData
                Layout.fillWidth: true
                spacing: 12
                Accessible.role: Accessible.StaticText
                Accessible.ignored: !visible
                Accessible.name: modelData.name + ", " + modelData.roleName
                TextEdit {
                    Layout.fillWidth: true
                    text: modelData.name
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font: HalvoType.body
                    color: HalvoPalette.ink
                }
                Text { text: modelData.roleName; font: HalvoType.caption; color: HalvoPalette.muted }
            }
        }
        Text {
            objectName: "shared-project-more"
            Layout.fillWidth: true
            visible: status.moreMembers.length > 0
            text: status.moreMembers
            font: HalvoType.caption
            color: HalvoPalette.muted
            wrapMode: Text.Wrap
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: HalvoPalette.rule }
        HalvoShellLabelStyle {
            objectName: "shared-update-message"
            Layout.fillWidth: true
            visible: status.update.length > 0
            glyph: "updates"
            title: status.update
            font: HalvoType.body
        }
        Text {
            Layout.fillWidth: true
            visible: status.update.length > 0
            text: card.t.mergeNote
            font: HalvoType.caption
            color: HalvoPalette.muted
            wrapMode: Text.Wrap
        }
        RowLayout {
            spacing: 16
            SharingButton { objectName: "shared-project-sync"; text: card.t.sync; enabled: status.available; onClicked: status.sync() }
            SharingButton { objectName: "shared-project-refresh-members"; text: card.t.refresh; enabled: status.available; onClicked: status.refreshMembers() }
        }
        Text {
            objectName: "shared-project-status-date"
            visible: status.statusDate.length > 0
            text: status.statusDate
            font: HalvoType.font(11, HalvoType.Regular)
            color: HalvoPalette.muted
        }
        Text {
            objectName: "shared-project-offline"
            Layout.fillWidth: true
            visible: status.offlineDetail.length > 0
            text: status.offlineDetail
            font: HalvoType.caption
            color: HalvoPalette.muted
            wrapMode: Text.Wrap
        }
    }
}
