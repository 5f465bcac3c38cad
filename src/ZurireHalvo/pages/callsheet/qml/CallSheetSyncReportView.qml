import QtQuick
import QtQuick.Controls.Basic
import Halvo.Design
import Halvo.Pages

// The report of one people sync: header, summary, a card per changed person and the groups of
// unchanged and day-only people.
Item {
    id: view
    property CallSheetSyncReport report
    property var texts
    signal done()

    Column {
        id: header
        width: parent.width
        padding: 20
        spacing: 8
        Item {
            width: parent.width - 40
            height: Math.max(heading.implicitHeight, doneButton.implicitHeight)
            Text {
                id: heading
                width: parent.width - doneButton.width - 12
                text: view.texts.peopleSyncDetails
                font: HalvoType.title
                color: HalvoPalette.ink
                wrapMode: Text.Wrap
            }
            HalvoPrimaryButtonStyle {
                id: doneButton
                objectName: "people-sync-done"
                anchors.right: parent.right
                text: view.texts.done
                onClicked: view.done()
            }
        }
        Text { text: view.report.projectTitle; font: HalvoType.body; color: HalvoPalette.ink }
        Text {
            visible: text.length > 0
            text: view.report.dateText
            font: HalvoType.caption
            color: HalvoPalette.muted
        }
        Text {
            objectName: "people-sync-saved"
            text: "✓ " + view.texts.savedLocally
            font: HalvoType.caption
            color: HalvoPalette.muted
        }
    }
    Rectangle { id: rule; y: header.height; width: parent.width; height: 1; color: HalvoPalette.rule }
    Flickable {
        y: header.height + 1
        width: parent.width
        height: parent.height - y
        clip: true
        contentHeight: sections.implicitHeight + 40
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        Column {
            id: sections
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 18
            CallPanel {
                width: parent.width
                title: view.report.title
                Text { width: parent.width; text: view.report.counts; font: HalvoType.body; color: HalvoPalette.ink; wrapMode: Text.Wrap }
                CallNote { text: view.report.checked }
                CallNote { visible: text.length > 0; text: view.report.mergeHint }
            }
            Repeater {
                model: view.report.active
                SyncPersonCard { required property var modelData; width: sections.width; card: modelData; texts: view.texts }
            }
            HalvoExpandableGroup {
                visible: view.report.unchanged.length > 0
                width: parent.width
                label: view.report.unchangedLabel
                identity: "people-sync-unchanged"
                Repeater {
                    model: view.report.unchanged
                    SyncPersonCard { required property var modelData; width: sections.width; card: modelData; texts: view.texts }
                }
            }
            HalvoExpandableGroup {
                visible: view.report.dayOnly.length > 0
                width: parent.width
                label: view.report.dayOnlyLabel
                identity: "people-sync-day-only"
                Repeater {
                    model: view.report.dayOnly
                    SyncPersonCard { required property var modelData; width: sections.width; card: modelData; texts: view.texts }
                }
            }
            Text {
                visible: text.length > 0
                width: parent.width
                text: view.report.emptyHint
                font: HalvoType.body
                color: HalvoPalette.ink
                wrapMode: Text.Wrap
            }
        }
    }
}
