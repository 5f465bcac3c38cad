import QtQuick

// Where the calendar presents the call sheet editor window for `selection` {projectID, sheetID}.
// Until that window is in this module, the hook records the sheet it was asked for and reports
// the editor closed at once, so the page's selection does not stay behind.
Item {
    id: hook
    property var selection: ({})
    property var shell
    property string lastSheet
    signal closed()

    objectName: "calendar-call-sheet-editor-hook"
    onSelectionChanged: {
        if (!selection || !selection.sheetID)
            return
        lastSheet = selection.sheetID
        Qt.callLater(hook.closed)
    }
}
