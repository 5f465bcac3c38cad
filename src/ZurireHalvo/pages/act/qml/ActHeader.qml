import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design
import Halvo.Shell
import Halvo.Pages

// The top of the act board: project scope, heading with the act's actions, the name and
// progress band, and the board header with the list/grid choice.
Item {
    id: header
    property real frameX
    property real frameWidth
    property var model
    property var page
    // Each board mode keeps its own scroll position.
    property string scrollScope
    implicitHeight: column.implicitHeight + 24 + 16

    // The heading's layouts and columns size themselves when polished, which comes after the
    // board placed its first row: lay them out now, inner ones first, so that the board opens
    // with the whole heading in view. Its empty texts do not redraw on every scroll step.
    Component.onCompleted: {
        settle(header)
        QuietTexts.quiet(header)
    }
    function settle(item) {
        for (let i = 0; i < item.children.length; ++i)
            settle(item.children[i])
        item.ensurePolished()
    }

    PageScrollMemory { anchors.fill: parent; objectName: "page-scroll-memory"; scope: header.scrollScope }

    ColumnLayout {
        id: column
        x: header.frameX
        y: 24
        width: header.frameWidth
        spacing: 24

        HalvoProjectScope {
            objectName: "project-scope"
            canEdit: header.page.shell.status.projectEditable
            Layout.fillWidth: true
        }
        WorkspaceHeading {
            Layout.fillWidth: true
            section: header.model.texts.section
            title: header.model.title
            subtitle: header.model.texts.subtitle
            subtitleLines: 2
            HalvoQuietButtonStyle {
                id: actMenuButton
                objectName: "act-actions"
                glyph: "more"
                text: ""
                Accessible.name: header.model.texts.actActions
                onClicked: actMenu.popup(actMenuButton, 0, actMenuButton.height)
                HalvoMenu {
                    id: actMenu
                    HalvoMenuItem {
                        objectName: "act-actions-delete"
                        text: header.model.texts.deleteAct
                        destructive: true
                        onTriggered: header.page.shell.alerts.requestDeletion(header.model.actID)
                    }
                }
            }
            HalvoPrimaryButtonStyle {
                objectName: "act-add-shot"
                glyph: "add"
                text: header.model.texts.addShot
                Accessible.name: text
                onClicked: header.model.addShot()
            }
        }
        Rectangle {
            objectName: "act-band"
            Layout.fillWidth: true
            implicitHeight: band.implicitHeight + 40
            radius: 12
            color: HalvoPalette.navigation
            RowLayout {
                id: band
                x: 20
                y: 20
                width: parent.width - 40
                spacing: 16
                LabeledInput {
                    objectName: "act-name"
                    label: header.model.texts.actName
                    value: header.model.title
                    Layout.preferredWidth: 350
                    Layout.maximumWidth: 350
                    Layout.fillWidth: true
                    onValueEdited: (text) => header.model.setTitle(text)
                }
                Item { Layout.fillWidth: true }
                ColumnLayout {
                    spacing: 10
                    Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                    Text {
                        objectName: "act-progress"
                        text: header.model.progressText
                        font: HalvoType.label
                        color: HalvoPalette.ink
                        Layout.alignment: Qt.AlignRight
                    }
                    CompletionLine {
                        done: header.model.completed
                        total: header.model.active
                        Layout.preferredWidth: 160
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            WorkspaceSection {
                title: header.model.texts.sequence
                detail: header.model.texts.dragHint
                Layout.fillWidth: true
            }
            Row {
                objectName: "act-board-mode"
                Accessible.name: header.model.texts.boardView
                spacing: 4
                Repeater {
                    model: [{ symbol: "list.bullet", title: header.model.texts.list },
                            { symbol: "square.grid.2x2", title: header.model.texts.grid }]
                    HalvoRowButtonStyle {
                        required property var modelData
                        required property int index
                        objectName: "act-board-mode-" + index
                        selected: (header.page.mode === 0 ? 0 : 1) === index
                        checkable: true
                        checked: selected
                        Accessible.name: modelData.title
                        onClicked: header.page.setMode(index)
                        contentItem: Item {
                            implicitWidth: 48
                            implicitHeight: 44
                            HalvoSymbol { anchors.centerIn: parent; name: modelData.symbol; size: 18 }
                        }
                    }
                }
            }
        }
    }
}
