import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design

// The role popover of one staff member: a checkbox per role in two columns, and Done.
Popup {
    id: chooser
    property var member
    property var staff
    objectName: "halvo-role-chooser"
    width: 440
    padding: 20
    background: Rectangle { radius: 12; color: HalvoPalette.card; border.color: HalvoPalette.rule }
    contentItem: ColumnLayout {
        spacing: 16
        Text { text: chooser.staff.texts.rolesHeading; font: HalvoType.emphasis; color: HalvoPalette.ink }
        GridLayout {
            columns: 2
            rowSpacing: 12
            Layout.fillWidth: true
            Repeater {
                model: chooser.opened ? chooser.staff.roleChoices(chooser.member.id) : []
                CheckBox {
                    required property var modelData
                    required property int index
                    objectName: "halvo-role-" + index
                    Layout.fillWidth: true
                    text: modelData.title
                    Accessible.name: text
                    font: HalvoType.caption
                    checked: modelData.checked
                    onToggled: chooser.staff.setRole(chooser.member.id, index, checked)
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            Button { text: chooser.staff.texts.done; Accessible.name: text; onClicked: chooser.close() }
        }
    }
}
