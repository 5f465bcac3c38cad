import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design

// The window's content: the sidebar and the detail column, the deletion notice bar above them,
// and the error, notice, deletion and new-project dialogs.
Item {
    id: root
    required property var shell
    property Action saveAction

    objectName: "root-view"

    function openNewProject() {
        nameField.value = ""
        directorField.value = ""
        newProjectSheet.open()
    }

    HalvoEnv.language: shell.english ? "en" : "zh"
    HalvoEnv.shellTitleHosted: true

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The deletion notice with its undo.
        Rectangle {
            objectName: "deletion-bar"
            visible: root.shell.alerts.structureNotice.length > 0
            Accessible.role: Accessible.AlertMessage
            Accessible.name: root.shell.alerts.structureNotice
            Accessible.ignored: !visible
            Layout.fillWidth: true
            implicitHeight: barRow.implicitHeight + 24
            color: HalvoPalette.card
            RowLayout {
                id: barRow
                anchors.fill: parent
                anchors.margins: 12
                Text {
                    text: root.shell.alerts.structureNotice
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    font: HalvoType.label
                    color: HalvoPalette.ink
                    Layout.fillWidth: true
                }
                HalvoQuietButtonStyle {
                    objectName: "undo-deletion"
                    text: root.shell.texts.undoDeletion
                    enabled: root.shell.canUndo
                    onClicked: root.shell.undo()
                }
                HalvoDisclosureButtonStyle {
                    Accessible.name: root.shell.texts.dismiss
                    contentItem: HalvoSymbol { name: "xmark"; size: 16 }
                    onClicked: root.shell.alerts.dismissStructureNotice()
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0
            Sidebar {
                shell: root.shell
                Layout.fillHeight: true
                Layout.preferredWidth: 224
                Layout.minimumWidth: 224
                Layout.maximumWidth: 360
                onNewProjectRequested: root.openNewProject()
            }
            DetailColumn {
                shell: root.shell
                saveAction: root.saveAction
                Layout.fillWidth: true
                Layout.fillHeight: true
                onNewProjectRequested: root.openNewProject()
            }
        }
    }

    HalvoAlert {
        objectName: "error-alert"
        readonly property bool wanted: root.shell.alerts.errorText.length > 0
        onWantedChanged: if (wanted) open()
        Component.onCompleted: if (wanted) open()
        title: root.shell.texts.errorTitle
        message: root.shell.alerts.errorText
        acceptText: root.shell.texts.ok
        acceptName: "error-alert-ok"
        onClosed: root.shell.alerts.dismissError()
    }

    HalvoAlert {
        objectName: "notice-alert"
        readonly property bool wanted: root.shell.alerts.noticeText.length > 0 && root.shell.alerts.errorText.length === 0
        onWantedChanged: if (wanted) open()
        Component.onCompleted: if (wanted) open()
        title: root.shell.texts.noticeTitle
        message: root.shell.alerts.noticeText
        acceptText: root.shell.texts.ok
        acceptName: "notice-alert-ok"
        onClosed: root.shell.alerts.dismissNotice()
    }

    HalvoAlert {
        id: deletionAlert
        objectName: "deletion-alert"
        readonly property bool wanted: root.shell.alerts.deletionPending
        onWantedChanged: if (wanted) open()
        Component.onCompleted: if (wanted) open()
        title: root.shell.alerts.deletionTitle
        message: root.shell.alerts.deletionMessage
        acceptText: root.shell.texts.confirmDeletion
        acceptName: "confirm-delete-record"
        destructive: true
        rejectText: root.shell.texts.cancel
        rejectName: "cancel-delete-record"
        onAcceptClicked: root.shell.alerts.confirmDeletion()
        onRejected: root.shell.alerts.cancelDeletion()
        onClosed: if (root.shell.alerts.deletionPending) root.shell.alerts.cancelDeletion()
    }

    Dialog {
        id: newProjectSheet
        objectName: "new-project-sheet"
        anchors.centerIn: parent
        modal: true
        padding: 28
        width: 420
        background: Rectangle { color: HalvoPalette.canvas; radius: 24; border.color: HalvoPalette.rule }
        // No title bar or button box of its own (they would be exposed, hidden, to assistive
        // technology): the content holds the heading and the buttons.
        header: Item {}
        footer: Item {}
        // Typing after New project names the project.
        onOpened: nameField.field.forceActiveFocus(Qt.PopupFocusReason)
        function create() {
            if (createButton.enabled && root.shell.createProject(nameField.value, directorField.value))
                close()
        }
        contentItem: ColumnLayout {
            spacing: 20
            SheetFocus {}
            Text {
                text: root.shell.texts.newProject
                font: HalvoType.heading
                color: HalvoPalette.ink
            }
            LabeledInput {
                id: nameField
                objectName: "new-project-name"
                label: root.shell.texts.projectName
                Layout.fillWidth: true
                onValueEdited: (text) => value = text
            }
            LabeledInput {
                id: directorField
                objectName: "new-project-director"
                label: root.shell.texts.director
                Layout.fillWidth: true
                onValueEdited: (text) => value = text
            }
            Connections {
                target: nameField.field
                function onAccepted() { newProjectSheet.create() }
            }
            Connections {
                target: directorField.field
                function onAccepted() { newProjectSheet.create() }
            }
            RowLayout {
                Layout.fillWidth: true
                HalvoQuietButtonStyle {
                    objectName: "new-project-cancel"
                    text: root.shell.texts.cancel
                    onClicked: newProjectSheet.close()
                }
                Item { Layout.fillWidth: true }
                HalvoPrimaryButtonStyle {
                    id: createButton
                    objectName: "new-project-create"
                    text: root.shell.texts.create
                    enabled: root.shell.acceptsProjectName(nameField.value)
                    onClicked: newProjectSheet.create()
                }
            }
        }
    }
}
