import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Halvo.Design
import Halvo.Pages

// "Sync project people": runs the sync and its save, then shows the report of that run.
HalvoQuietButtonStyle {
    id: button
    property alias projectId: sync.projectId
    property alias sheetId: sync.sheetId

    objectName: "call-sync-people-" + sync.sheetId
    text: sync.english ? "Sync project people" : "同步项目人员"
    enabled: sync.enabled
    Accessible.name: text
    onClicked: if (sync.run()) reportPopup.open()

    CallSheetSync {
        id: sync
        store: PageServices.store
        editable: HalvoEnv.projectEditable
    }
    Popup {
        id: reportPopup
        parent: T.Overlay.overlay
        modal: true
        focus: true
        padding: 0
        readonly property size area: parent ? Qt.size(parent.width, parent.height) : Qt.size(760, 730)
        width: Math.max(1, Math.min(720, area.width - 40))
        height: Math.max(1, Math.min(690, area.height - 40))
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? (parent.height - height) / 2 : 0
        onClosed: sync.close()
        background: Rectangle { color: HalvoPalette.canvas; radius: 12; border.color: HalvoPalette.rule }
        contentItem: Loader {
            active: sync.report !== null
            sourceComponent: CallSheetSyncReportView {
                report: sync.report
                english: sync.report.english
                onDone: reportPopup.close()
            }
        }
    }
}
