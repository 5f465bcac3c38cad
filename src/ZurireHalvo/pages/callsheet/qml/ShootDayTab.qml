import QtQuick
import Halvo.Design
import Halvo.Pages

// The shoot day: date and zone, the day's overview fields and the shots scheduled on the day.
Column {
    id: tab
    property CallSheetWorkspace workspace
    readonly property bool en: workspace.english

    spacing: 20

    CallPanel {
        width: parent.width
        open: true
        title: tab.en ? "Shoot date & call" : "拍摄日期与集合"
        DateTimeField {
            objectName: "call-shoot-date"
            showsTime: false
            title: tab.en ? "Shoot date" : "拍摄日期"
            value: tab.workspace.shootInstant
            zone: tab.workspace.timeZoneId
            enabled: HalvoEnv.projectEditable
            onPicked: (instant) => tab.workspace.setShootInstant(instant)
        }
        HalvoDisclosureButtonStyle {
            objectName: "call-time-zone"
            width: parent.width
            enabled: HalvoEnv.projectEditable
            Accessible.name: (tab.en ? "Sheet time zone" : "本单时区") + " " + tab.workspace.timeZoneId
            onClicked: tab.workspace.choosingZone = true
            background: HalvoInputSurface { focused: false }
            contentItem: Item {
                implicitHeight: 44
                Text {
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: tab.en ? "Sheet time zone" : "本单时区"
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
            text: tab.en ? "Changing the time zone keeps the displayed shoot date." : "更换时区会保留本单显示的拍摄日期。"
        }
        CallCatalogGrid {
            width: parent.width
            workspace: tab.workspace
            fields: tab.workspace.catalog("day")
        }
        CallNote {
            text: tab.en ? "Use 24-hour time, e.g. 08:30. The calendar shows general call, or shooting start when call is blank."
                         : "时间使用24小时制，例如08:30。集合时间自动显示在日历；留空则使用开拍时间。"
        }
        CallNote {
            objectName: "call-time-warning"
            visible: !tab.workspace.callTimeValid
            color: HalvoPalette.warning
            text: tab.en ? "Invalid call/start time. Use HH:mm." : "集合／开拍时间格式不正确，请使用HH:mm。"
        }
    }
    CallPanel {
        width: parent.width
        title: tab.en ? "Daily shot schedule" : "当日镜头安排"
        CallNote {
            visible: tab.workspace.shots.count === 0
            font: HalvoType.body
            text: tab.en ? "Schedule shots in their details to show them here." : "在分镜中安排拍摄时间后，会显示在这里。"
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
                            text: tab.en ? "Enter this sheet’s scene, cast, D/N and pages. Blank descriptions or locations use the shot plan and main location."
                                         : "填写本单场次、演员、昼夜和页数。名称／内容或地点留空时沿用分镜与主要场地。"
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
            text: tab.en ? "Edit call sheet running order →" : "编辑通告单时间计划 →"
            onClicked: tab.workspace.selectSection(3)
        }
    }
}
