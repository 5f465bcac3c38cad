import QtQuick
import QtQuick.Window
import Halvo.Design
import Halvo.Pages

// "Sync project people": runs the sync and its save, then shows the report of that run in a
// window of its own over the presenting one. Closing that window by any means ends the report.
HalvoQuietButtonStyle {
    id: button
    property alias projectId: sync.projectId
    property alias sheetId: sync.sheetId
    readonly property alias reportWindow: reportWindow

    objectName: "call-sync-people-" + sync.sheetId
    text: sync.texts.syncProjectPeople
    enabled: sync.enabled
    Accessible.name: text
    onClicked: if (sync.run()) reportWindow.present()

    CallSheetSync {
        id: sync
        store: PageServices.store
        editable: HalvoEnv.projectEditable
    }
    Window {
        id: reportWindow
        objectName: "people-sync-report"
        transientParent: button.Window.window
        modality: Qt.WindowModal
        flags: Qt.Dialog
        title: sync.texts.peopleSyncDetails
        color: HalvoPalette.canvas

        // 720 x 690, reduced to the presenting window's content area (else the screen's) less 40,
        // centred over the presenting window.
        function present() {
            const from = button.Window.window
            const area = from ? Qt.size(from.width, from.height) : Qt.size(0, 0)
            const screen = Qt.size(Screen.desktopAvailableWidth, Screen.desktopAvailableHeight)
            const size = HalvoGeometry.sheetSize(Qt.size(720, 690), area, screen)
            width = size.width
            height = size.height
            if (from) {
                x = from.x + (from.width - width) / 2
                y = from.y + (from.height - height) / 2
            }
            show()
            requestActivate()
        }
        onVisibleChanged: if (!visible) sync.close()

        Shortcut {
            sequence: "Escape"
            context: Qt.WindowShortcut
            onActivated: reportWindow.close()
        }
        // Done is the default action.
        Shortcut {
            sequences: ["Return", "Enter"]
            context: Qt.WindowShortcut
            onActivated: reportWindow.close()
        }
        // Sized by the window's own size: a hidden window's content item learns a new size only
        // once the window system answers, after the first frame.
        Loader {
            width: reportWindow.width
            height: reportWindow.height
            active: sync.report !== null
            HalvoEnv.language: sync.english ? "en" : "zh"
            sourceComponent: CallSheetSyncReportView {
                report: sync.report
                texts: sync.report.texts
                onDone: reportWindow.close()
            }
        }
    }
}
