import QtQuick
import QtQuick.Controls.Basic
import Halvo.Design
import Halvo.Shell

// The one main window: menus as actions (one action per key sequence), the quit check on close
// and on Quit, and the root view rebuilt whenever the store's data folder changes.
ApplicationWindow {
    id: window
    required property var app
    readonly property var shell: app.controller
    property bool quitting: false

    readonly property var texts: shell ? shell.texts : ({})
    function requestQuit() {
        const question = shell ? shell.quitQuestion() : ""
        if (question.length === 0) {
            quitting = true
            Qt.quit()
            return
        }
        quitAlert.message = question
        quitAlert.open()
    }
    function applyAppearance() { if (shell) HalvoPalette.applySetting(shell.appearance) }

    objectName: "main-window"
    visible: true
    width: 1380
    height: 900
    minimumWidth: 1000
    minimumHeight: 680
    title: app.windowTitle
    color: HalvoPalette.canvas
    font: HalvoType.body
    palette.window: HalvoPalette.navigation
    palette.windowText: HalvoPalette.ink
    palette.button: HalvoPalette.navigation
    palette.buttonText: HalvoPalette.ink
    palette.base: HalvoPalette.card
    palette.text: HalvoPalette.ink
    palette.light: HalvoPalette.card
    palette.mid: HalvoPalette.hover
    palette.midlight: HalvoPalette.hover
    palette.dark: HalvoPalette.controlLine
    palette.highlight: HalvoPalette.selected
    palette.highlightedText: HalvoPalette.ink

    locale: Qt.locale(shell ? shell.localeName : "zh_Hans")
    onShellChanged: applyAppearance()

    HalvoMotionPreference {}
    Component.onCompleted: applyAppearance()
    Connections {
        target: window.shell
        function onAppearanceChanged() { window.applyAppearance() }
    }

    onClosing: (close) => {
        if (quitting)
            return
        close.accepted = false
        requestQuit()
    }

    // Nothing to save, export or merge into until the data folder is read.
    readonly property bool ready: !!shell && !shell.status.loading
    Action { id: saveCommand; objectName: "save-action"; text: window.texts.save; shortcut: "Ctrl+S"; enabled: window.ready; onTriggered: window.shell.save() }
    Action { id: exportAction; objectName: "export-action"; text: window.texts.exportBackup; enabled: window.ready; onTriggered: window.shell.exportBackup() }
    Action { id: importAction; objectName: "import-action"; text: window.texts.importMerge; enabled: window.ready; onTriggered: window.shell.importBackup() }
    Action { id: quitAction; objectName: "quit-action"; text: window.texts.quit; shortcut: "Ctrl+Q"; onTriggered: window.requestQuit() }
    Action { id: libraryAction; text: window.texts.library; shortcut: "Ctrl+1"; onTriggered: window.shell.go("library") }
    Action { id: searchAction; text: window.texts.search; shortcut: "Ctrl+F"; onTriggered: window.shell.go("search") }
    Action { id: calendarAction; text: window.texts.calendar; shortcut: "Ctrl+3"; onTriggered: window.shell.go("calendar") }
    Action { id: settingsAction; text: window.texts.settings; shortcut: "Ctrl+,"; onTriggered: window.shell.go("settings") }

    menuBar: MenuBar {
        // Read out with their titles; the accessible Press opens the menu.
        delegate: MenuBarItem {
            Accessible.name: text
            Accessible.onPressAction: clicked()
        }
        HalvoMenu {
            objectName: "file-menu"
            title: window.texts.file
            HalvoMenuItem { action: saveCommand }
            HalvoMenuSeparator {}
            HalvoMenuItem { action: exportAction }
            HalvoMenuItem { action: importAction }
            HalvoMenuSeparator {}
            HalvoMenuItem { action: quitAction }
        }
        HalvoMenu {
            title: window.texts.go
            HalvoMenuItem { action: libraryAction }
            HalvoMenuItem { action: searchAction }
            HalvoMenuItem { action: calendarAction }
            HalvoMenuItem { action: settingsAction }
        }
    }

    // One root view per controller: a new data folder brings a new controller and a fresh view.
    Repeater {
        model: window.shell ? [window.shell] : []
        delegate: RootView {
            required property var modelData
            width: window.contentItem.width
            height: window.contentItem.height
            shell: modelData
            saveAction: saveCommand
        }
    }

    HalvoAlert {
        id: quitAlert
        objectName: "quit-alert"
        title: "Zurire Halvo"
        closePolicy: Popup.CloseOnEscape
        acceptText: "退出 / Quit"
        acceptName: "quit-anyway"
        rejectText: "返回 / Go back"
        rejectName: "quit-go-back"
        onAccepted: { window.quitting = true; Qt.quit() }
    }
}
