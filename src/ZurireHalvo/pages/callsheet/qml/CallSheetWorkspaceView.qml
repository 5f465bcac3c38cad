import QtQuick
import QtQuick.Controls.Basic
import Halvo.Design
import Halvo.Pages

// The scrolling column of the selected tab (built anew per tab), at most 1100 wide and centred,
// or the removed-sheet text. The workspace keeps each tab's scroll position while the window is
// open.
Flickable {
    id: view
    objectName: "workspace-scroll"
    property CallSheetWorkspace workspace

    clip: true
    contentWidth: width
    contentHeight: column.implicitHeight + 40
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {
        policy: ScrollBar.AsNeeded
        Accessible.name: view.workspace ? view.workspace.texts.callSheet : ""
    }

    function load() {
        const kept = view.workspace ? view.workspace.enterTab(view.contentY) : 0
        view.contentY = 0
        if (view.workspace && view.workspace.exists) {
            const properties = { workspace: view.workspace }
            if (view.workspace.tabTakesLookups)
                properties.lookups = lookups
            tab.setSource(view.workspace.tabSource, properties)
            Qt.callLater(restore, kept)
        } else
            tab.source = ""
    }
    function restore(y) {
        view.contentY = Math.max(0, Math.min(y, view.contentHeight - view.height))
    }
    Component.onCompleted: load()

    // The lookups of the sheet's locations run while the workspace is shown, whichever tab is.
    CallSheetLookups {
        id: lookups
        workspace: view.workspace
    }
    Connections {
        target: view.workspace
        function onSectionChanged() { view.load() }
        function onSheetChanged() { if (view.workspace.exists !== (tab.status !== Loader.Null)) view.load() }
        // The tab's labels, placeholders and messages come from the workspace in the language of
        // the moment: a switch builds the shown tab again, at its scroll position.
        function onLanguageChanged() { view.rebuild() }
    }

    // The name of the input inside the tab that last held the focus (kept while the window is
    // not active), and whether a rebuild owes it the focus and its cursor.
    property string focusName: ""
    property bool focusOwed: false
    property int focusCursor: -1
    function inputOf(item) {
        for (; item; item = item.parent) {
            if (item === tab.item)
                return null
            if (item.objectName.length > 0) {
                for (let up = item.parent; up; up = up.parent)
                    if (up === tab.item)
                        return item
                return null
            }
        }
        return null
    }
    function named(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = named(item.children[i], name)
            if (found)
                return found
        }
        return null
    }
    function refocus() {
        const input = view.focusName.length > 0 && tab.item ? named(tab.item, view.focusName) : null
        view.focusOwed = false
        if (!input)
            return
        input.forceActiveFocus()
        if (view.focusCursor >= 0 && input.cursorPosition !== undefined)
            input.cursorPosition = view.focusCursor
    }
    Connections {
        target: view.Window.window
        function onActiveFocusItemChanged() {
            if (!view.Window.window.activeFocusItem)
                return // the window is not active
            if (view.focusOwed)
                view.refocus()
            else {
                const input = view.inputOf(view.Window.window.activeFocusItem)
                view.focusName = input ? input.objectName : ""
            }
        }
        function onActiveChanged() {
            if (view.Window.active && view.focusOwed)
                view.refocus()
        }
    }
    // Builds the shown tab again; the input being typed into keeps the focus and its cursor,
    // now or when its window is active again.
    function rebuild() {
        const name = view.focusName
        const old = name.length > 0 && tab.item ? named(tab.item, name) : null
        view.focusCursor = old && old.cursorPosition !== undefined ? old.cursorPosition : -1
        view.load() // the focus leaves the old input meanwhile
        view.focusName = name
        view.focusOwed = name.length > 0
        if (view.focusOwed && view.Window.active)
            view.refocus()
    }

    Column {
        id: column
        x: Math.max(20, (view.width - width) / 2)
        y: 20
        width: Math.min(1100, view.width - 40)
        spacing: 20
        Text {
            visible: !view.workspace.exists
            width: parent.width
            text: view.workspace.texts.removedSheet
            font: HalvoType.body
            color: HalvoPalette.ink
            wrapMode: Text.Wrap
        }
        Loader {
            id: tab
            objectName: "call-tab-content"
            width: parent.width
        }
        Text {
            visible: view.workspace.exists
            width: parent.width
            text: view.workspace.texts.saveNote
            font: HalvoType.caption
            color: HalvoPalette.muted
            wrapMode: Text.Wrap
        }
    }
}
