import QtQuick
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The shooting plan read-only: priority and order side by side where they fit, then the
// continuous actions, numbered.
Column {
    id: summary
    property string routeKey
    readonly property alias model: plan

    spacing: 8

    ShotPlanningModel { id: plan; store: PageServices.store; routeKey: summary.routeKey }

    FirstFit {
        width: parent.width
        Row {
            spacing: 12
            ShotPriorityLabel { label: plan.priorityLabel; spoken: plan.priorityAccessible; anchors.verticalCenter: parent.verticalCenter }
            Text { text: plan.orderSummary; font: HalvoType.caption; color: HalvoPalette.ink; anchors.verticalCenter: parent.verticalCenter }
        }
        Column {
            spacing: 4
            ShotPriorityLabel { label: plan.priorityLabel; spoken: plan.priorityAccessible }
            Text { text: plan.orderSummary; font: HalvoType.caption; color: HalvoPalette.ink }
        }
    }
    Text {
        visible: plan.actionLines.length > 0
        width: parent.width
        text: plan.texts.summaryHeading
        font: HalvoType.label
        color: HalvoPalette.ink
        wrapMode: Text.Wrap
    }
    Repeater {
        model: plan.actionLines
        Text {
            required property string modelData
            width: summary.width
            text: modelData
            font: HalvoType.label
            color: HalvoPalette.ink
            wrapMode: Text.Wrap
        }
    }
}
