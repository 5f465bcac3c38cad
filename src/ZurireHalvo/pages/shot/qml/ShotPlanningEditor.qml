import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The shooting plan: priority, shooting order (with the duplicate warning) and the continuous
// actions. Disabled as a whole where the sharing rules forbid editing the project.
Column {
    id: planEditor
    property string routeKey
    readonly property alias model: plan
    readonly property var t: plan.texts

    visible: plan.present
    enabled: plan.canEdit
    spacing: 16

    ShotPlanningModel { id: plan; store: PageServices.store; routeKey: planEditor.routeKey }

    Text { text: planEditor.t.heading; font: HalvoType.heading; color: HalvoPalette.ink }
    HalvoValueMenu {
        objectName: "shot-priority"
        identity: "shot-priority"
        width: parent.width
        title: planEditor.t.priority
        showsTitle: true
        selection: plan.priority
        options: plan.priorityOptions
        onActivated: function (value) { plan.choosePriority(value) }
    }
    HalvoSwitch {
        objectName: "shot-order-toggle"
        text: planEditor.t.setOrder
        font: HalvoType.label
        checked: plan.ordered
        Accessible.name: text
        onToggled: { plan.setOrdered(checked); checked = Qt.binding(() => plan.ordered) }
    }
    Row {
        visible: plan.ordered
        spacing: 12
        Text { text: planEditor.t.order; font: HalvoType.label; color: HalvoPalette.ink; anchors.verticalCenter: parent.verticalCenter }
        HalvoTextField {
            objectName: "shot-shooting-order"
            width: 120
            title: planEditor.t.order
            value: plan.orderText
            commitsOnFinish: true
            onAccepted: plan.commitOrder(text)
            onEditingFinished: plan.commitOrder(text)
        }
    }
    Text { width: parent.width; text: planEditor.t.orderHelp; font: HalvoType.caption; color: HalvoPalette.muted; wrapMode: Text.Wrap }
    Row {
        objectName: "shot-duplicate-order"
        visible: plan.duplicateOrder
        spacing: 6
        HalvoSymbol { name: "exclamationmark.triangle"; size: 14; color: HalvoPalette.warning }
        Text { text: planEditor.t.duplicate; font: HalvoType.caption; color: HalvoPalette.warning }
    }
    Rectangle { width: parent.width; height: 1; color: HalvoPalette.rule }
    Text { text: planEditor.t.actionsHeading; font: HalvoType.heading; color: HalvoPalette.ink }
    Text { width: parent.width; text: planEditor.t.actionsHelp; font: HalvoType.caption; color: HalvoPalette.muted; wrapMode: Text.Wrap }
    Repeater {
        model: plan.actions
        Column {
            id: block
            required property string id
            required property string caption
            required property string text
            required property bool first
            required property bool last
            width: planEditor.width
            spacing: 4
            Text { text: block.caption; font: HalvoType.label; color: HalvoPalette.ink }
            HalvoInputSurface {
                width: parent.width
                height: Math.min(12, Math.max(2, paragraph.editor.lineCount)) * 26 + 24
                focused: paragraph.focused
                ParagraphEditor {
                    id: paragraph
                    objectName: "action-text-" + block.id
                    anchors.fill: parent
                    anchors.margins: 2
                    title: planEditor.t.placeholder
                    text: block.text
                    editable: plan.canEdit
                    onTextEdited: function (value) { plan.setActionText(block.id, value) }
                }
            }
            RowLayout {
                width: parent.width
                spacing: 12
                HalvoQuietButtonStyle { text: planEditor.t.up; enabled: !block.first; onClicked: plan.moveAction(block.id, -1) }
                HalvoQuietButtonStyle { text: planEditor.t.down; enabled: !block.last; onClicked: plan.moveAction(block.id, 1) }
                Item { Layout.fillWidth: true }
                HalvoQuietButtonStyle { text: planEditor.t.deleteAction; destructive: true; onClicked: plan.deleteAction(block.id) }
            }
        }
    }
    HalvoQuietButtonStyle {
        objectName: "shot-plan-undo"
        text: planEditor.t.undo
        enabled: plan.canUndo
        onClicked: plan.undo()
    }
    HalvoQuietButtonStyle {
        objectName: "shot-add-action"
        glyph: "add"
        text: planEditor.t.addAction
        onClicked: plan.addAction()
    }
}
