import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The schedule-a-shot sheet for the page's request: shot, start, duration, planned end, the
// overlapped shots; Esc cancels, Return saves.
Popup {
    id: sheet
    property var request: ({})
    readonly property alias model: schedule
    readonly property var t: schedule.texts
    // names the sheet for a screen reader
    readonly property string title: t.title

    objectName: "schedule-sheet"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    onRequestChanged: {
        if (request && request.id) {
            schedule.request = request
            open()
        } else if (opened) {
            close()
        }
    }
    background: Rectangle { color: HalvoPalette.canvas; radius: 12; border.color: HalvoPalette.rule }

    function save() { if (schedule.save()) sheet.close() }

    ScheduleSheetModel { id: schedule; store: PageServices.store }

    contentItem: HalvoSheetFrame {
        requestedWidth: 570
        requestedHeight: 620
        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            Flickable {
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentHeight: form.implicitHeight + 48
                clip: true
                ScheduleForm { id: form; x: 24; y: 24; width: parent.width - 48; model: schedule }
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: HalvoPalette.rule }
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 24
                HalvoQuietButtonStyle { objectName: "schedule-cancel"; text: sheet.t.cancel; Accessible.name: text; onClicked: sheet.close() }
                Item { Layout.fillWidth: true }
                HalvoPrimaryButtonStyle {
                    objectName: "schedule-save"
                    text: sheet.t.save
                    Accessible.name: text
                    enabled: schedule.valid
                    onClicked: sheet.save()
                }
            }
        }
    }
    Shortcut { sequences: ["Return", "Enter"]; enabled: sheet.opened; onActivated: sheet.save() }
}
