import QtQuick
import Halvo.Design
import Halvo.Pages

// The shoot day: date and zone, the day's overview fields and the shots scheduled on the day.
Column {
    id: tab
    property CallSheetWorkspace workspace
    readonly property var t: workspace.texts

    spacing: 20

    CallPanel {
        width: parent.width
        open: true
        title: tab.t.shootDayPanel
        DateTimeField {
            objectName: "call-shoot-date"
            showsTime: false
            title: tab.t.shootDate
            value: tab.workspace.shootInstant
            zone: tab.workspace.timeZoneId
            enabled: HalvoEnv.projectEditable
            onPicked: (instant) => tab.workspace.setShootInstant(instant)
        }
        HalvoDisclosureButtonStyle {
            objectName: "call-time-zone"
            width: parent.width
            enabled: HalvoEnv.projectEditable
            Accessible.name: tab.t.sheetTimeZone + " " + tab.workspace.timeZoneId
            onClicked: tab.workspace.choosingZone = true
            background: HalvoInputSurface { focused: false }
            contentItem: Item {
                implicitHeight: 44
                Text {
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: tab.t.sheetTimeZone
                    font: HalvoType.body
                    color: HalvoPalette.muted
                }
                Row {
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Text { text: tab.workspace.timeZoneId; font: HalvoType.body; color: HalvoPalette.ink }
                    HalvoSymbol { name: "chevron.down"; size: 12; anchors.verticalCenter: parent.verticalCenter }
                }
            }
        }
        CallNote {
            text: tab.t.timeZoneNote
        }
        CallCatalogGrid {
            width: parent.width
            workspace: tab.workspace
            fields: tab.workspace.catalog("day")
        }
        CallNote {
            text: tab.t.timeNote
        }
        CallNote {
            objectName: "call-time-warning"
            visible: !tab.workspace.callTimeValid
            color: HalvoPalette.warning
            text: tab.t.callTimeWarning
        }
    }
    CallPanel {
        width: parent.width
        title: tab.t.dailyShotSchedule
        CallNote {
            visible: tab.workspace.shots.count === 0
            font: HalvoType.body
            text: tab.t.noShots
        }
        Repeater {
            model: tab.workspace.shots
            HalvoExpandableGroup {
                id: shotRow
                required property var model
                width: parent.width
                label: model.label
                identity: "call-shot-details-" + model.id
                Loader {
                    width: parent.width
                    active: shotRow.expanded
                    sourceComponent: Column {
                        width: parent ? parent.width : 0
                        spacing: 8
                        CallNote {
                            text: tab.t.shotNote
                        }
                        CallCatalogGrid {
                            width: parent.width
                            workspace: tab.workspace
                            fields: tab.workspace.catalog("shot:" + shotRow.model.id)
                        }
                    }
                }
            }
        }
        HalvoQuietButtonStyle {
            objectName: "call-open-running-order"
            text: tab.t.openRunningOrder
            onClicked: tab.workspace.selectSection(3)
        }
    }
}
