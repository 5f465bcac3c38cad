import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design

// One project of the library: title, director, the retained-version pill, counts and
// progress; a click opens it, its menu and a right click offer its deletion.
HalvoRowButtonStyle {
    id: card
    // The model row's roles.
    required property var model
    required property string title
    required property string directorLine
    required property bool retained
    required property string actsText
    required property string shotsText
    required property string completeText
    required property int done
    required property int total
    readonly property string projectID: model.id
    property var texts
    property var shell
    signal open()

    objectName: "project-card-" + projectID
    Accessible.name: title
    Accessible.description: [directorLine, actsText, shotsText, completeText].filter(function (s) { return s.length > 0 }).join(", ")
    onClicked: card.open()

    function deleteProject() { shell.alerts.requestDeletion(projectID) }

    // The two menus are made when first opened: a library shows many cards, and few of them are
    // ever asked for a menu.
    property Menu contextMenu: null
    property Menu actionsMenu: null
    Component {
        id: menuComponent
        HalvoMenu {
            id: menu
            property string entryName
            HalvoMenuItem {
                objectName: menu.entryName + card.projectID
                text: card.texts.deleteProject
                destructive: true
                enabled: card.shell.alerts.canDelete(card.projectID)
                onTriggered: card.deleteProject()
            }
        }
    }
    function makeMenu(name, entryName) {
        return menuComponent.createObject(card, { objectName: name, entryName: entryName })
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (point) => {
            if (!card.contextMenu)
                card.contextMenu = card.makeMenu("project-card-context-" + card.projectID, "project-card-delete-")
            card.contextMenu.popup(card, point.position.x, point.position.y)
        }
    }

    cornerRadius: 24
    contentItem: Rectangle {
        implicitHeight: content.implicitHeight + 48
        radius: 24
        color: HalvoPalette.card
        border.color: HalvoPalette.rule
        border.width: 1
        ColumnLayout {
            id: content
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 20
            RowLayout {
                spacing: 16
                Layout.fillWidth: true
                HalvoSymbol { name: "folder"; color: HalvoPalette.link; size: 26; Layout.alignment: Qt.AlignTop }
                ColumnLayout {
                    spacing: 8
                    Layout.fillWidth: true
                    Text { Layout.fillWidth: true; text: card.title; font: HalvoType.heading; color: HalvoPalette.ink; wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight }
                    Text { Layout.fillWidth: true; text: card.directorLine; font: HalvoType.label; color: HalvoPalette.muted; wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight }
                }
                Item { implicitWidth: 44; implicitHeight: 44; Accessible.ignored: true }
            }
            Loader {
                // Only a retained version carries the pill.
                objectName: "project-card-retained-" + card.projectID
                active: card.retained
                visible: active
                sourceComponent: StatusPill { title: card.texts.retained; kind: StatusKind.Neutral }
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: HalvoPalette.rule }
            RowLayout {
                Layout.fillWidth: true
                Row {
                    spacing: 4
                    HalvoSymbol { name: "film.stack"; size: 14; anchors.verticalCenter: parent.verticalCenter }
                    Text { text: card.actsText; font: HalvoType.caption; color: HalvoPalette.ink }
                }
                Text { text: card.shotsText; font: HalvoType.caption; color: HalvoPalette.ink }
                Item { Layout.fillWidth: true }
                Text { text: card.completeText; font: HalvoType.caption; color: HalvoPalette.completed }
            }
            CompletionLine { Layout.fillWidth: true; done: card.done; total: card.total }
        }
        HalvoQuietButtonStyle {
            id: more
            objectName: "project-card-actions-" + card.projectID
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 12
            glyph: "more"
            text: ""
            Accessible.name: card.texts.projectActions
            onClicked: {
                if (!card.actionsMenu)
                    card.actionsMenu = card.makeMenu("", "project-card-menu-delete-")
                card.actionsMenu.popup(more, 0, more.height)
            }
        }
    }
}
