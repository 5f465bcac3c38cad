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
        function onLanguageChanged() { view.load() }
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
