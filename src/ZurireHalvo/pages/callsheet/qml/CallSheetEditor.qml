import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Window
import Halvo.Design
import Halvo.Pages

// The editor window of one call sheet: heading, project title, actions and Done over the tabbed
// workspace. Done and Escape save first and close only when that worked.
Window {
    id: editor
    property alias projectId: workspace.projectId
    property alias sheetId: workspace.sheetId
    readonly property alias workspace: workspace

    title: "Call Sheet"
    color: HalvoPalette.canvas
    flags: Qt.Dialog

    function done() {
        if (workspace.settle())
            editor.close()
    }

    CallSheetWorkspace {
        id: workspace
        store: PageServices.store
    }
    Shortcut {
        sequence: "Escape"
        context: Qt.WindowShortcut
        onActivated: editor.done()
    }

    Item {
        id: content
        anchors.fill: parent
        HalvoEnv.projectEditable: workspace.editable
        HalvoEnv.language: workspace.english ? "en" : "zh"

        Item {
            id: header
            width: parent.width
            height: Math.max(titles.implicitHeight, 44) + 40
            Column {
                id: titles
                x: 20
                y: 20
                width: parent.width - 40 - actions.width - 12
                spacing: 4
                Text {
                    width: parent.width
                    text: "Call Sheet"
                    font: HalvoType.title
                    color: HalvoPalette.ink
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "call-editor-project"
                    width: parent.width
                    text: workspace.projectTitle
                    font: HalvoType.label
                    color: HalvoPalette.muted
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
            Row {
                id: actions
                anchors.right: parent.right
                anchors.rightMargin: 20
                y: 20
                spacing: 8
                HalvoDisclosureButtonStyle {
                    id: more
                    objectName: "call-editor-actions"
                    width: 44
                    height: 44
                    Accessible.name: workspace.texts.callSheetActions
                    contentItem: Item { HalvoShellIcon { glyph: "more"; anchors.centerIn: parent } }
                    onClicked: actionMenu.popup(more, 0, more.height)
                    HalvoMenu {
                        id: actionMenu
                        objectName: "call-editor-menu"
                        HalvoMenuItem {
                            objectName: "call-editor-export"
                            text: workspace.texts.exportPdf
                            onTriggered: workspace.exportPdf()
                        }
                    }
                }
                HalvoPrimaryButtonStyle {
                    objectName: "call-editor-done"
                    text: workspace.texts.done
                    onClicked: editor.done()
                }
            }
        }
        WorkspaceTabs {
            id: tabs
            objectName: "call-tabs"
            x: 20
            y: header.height
            width: parent.width - 40
            titles: workspace.titles
            selection: workspace.section
            onActivated: (index) => workspace.selectSection(index)
        }
        Rectangle {
            id: divider
            y: tabs.y + tabs.height + 12
            width: parent.width
            height: 1
            color: HalvoPalette.rule
        }
        CallSheetWorkspaceView {
            y: divider.y + 1
            width: parent.width
            height: parent.height - y
            workspace: workspace
        }
    }

    Connections {
        target: workspace
        function onRemovalChanged() { if (workspace.removalPending) removal.open(); else removal.close() }
        function onChoosingZoneChanged() { if (workspace.choosingZone) zoneChooser.open() }
    }
    HalvoAlert {
        id: removal
        objectName: "call-remove-confirm"
        parent: T.Overlay.overlay
        focus: true
        message: workspace.texts.removeQuestion
        acceptText: workspace.texts.remove
        acceptName: "call-remove-confirm-remove"
        destructive: true
        rejectText: workspace.texts.cancel
        rejectName: "call-remove-confirm-cancel"
        onAcceptClicked: workspace.confirmRemoval()
        onClosed: workspace.cancelRemoval()
    }
    TimeZoneChooser {
        id: zoneChooser
        objectName: "call-time-zone-chooser"
        parent: T.Overlay.overlay
        workspace: workspace
    }
}
