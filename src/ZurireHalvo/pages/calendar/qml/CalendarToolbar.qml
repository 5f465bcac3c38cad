import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design

// Project filter, month / day switch and Today.
RowLayout {
    id: bar
    required property var page
    readonly property var t: page.texts
    spacing: 16

    HalvoValueMenu {
        objectName: "calendar-project-menu"
        identity: "calendar-project-menu"
        Layout.maximumWidth: 300
        Layout.fillWidth: true
        title: bar.t.project
        selection: bar.page.projectFilter
        options: bar.page.filterOptions
        onActivated: function (value) { bar.page.projectFilter = value }
    }
    Item { Layout.fillWidth: true }
    Row {
        objectName: "calendar-mode"
        Accessible.role: Accessible.PageTabList
        Accessible.name: bar.t.viewLabel
        spacing: 0
        Repeater {
            model: [bar.t.month, bar.t.day]
            HalvoRowButtonStyle {
                required property int index
                required property string modelData
                objectName: index === 0 ? "calendar-mode-month" : "calendar-mode-day"
                width: 75
                selected: (bar.page.mode === 0) === (index === 0)
                checkable: true
                checked: selected
                Accessible.name: modelData
                contentItem: Text {
                    text: parent.modelData
                    font: HalvoType.label
                    color: HalvoPalette.ink
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: bar.page.mode = index
            }
        }
    }
    HalvoQuietButtonStyle {
        objectName: "calendar-today"
        text: bar.t.today
        Accessible.name: text
        onClicked: bar.page.goToday()
    }
}
