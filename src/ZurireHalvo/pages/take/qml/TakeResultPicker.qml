import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// Pending, Good or NG: three choices in a row where they fit, else a column. Choosing the
// current one again keeps it. Dimmed and inert where `editable` is false.
FirstFit {
    id: picker
    property int selection: 0
    property bool editable: HalvoEnv.projectEditable
    property string language: HalvoEnv.language
    readonly property var options: ShotKit.resultOptions(language)
    signal chosen(int result)

    objectName: "take-result-picker"
    enabled: editable
    Accessible.role: Accessible.Grouping
    Accessible.ignored: !visible
    Accessible.name: ShotKit.storyboardTexts(language).resultLabel

    Component {
        id: choice
        T.Button {
            id: button
            required property var modelData
            objectName: "take-result-" + modelData.value
            readonly property bool selected: picker.selection === modelData.value
            text: modelData.title
            hoverEnabled: true
            leftPadding: 12
            rightPadding: 12
            implicitWidth: Math.max(40, label.implicitWidth + leftPadding + rightPadding)
            implicitHeight: 44
            opacity: enabled ? 1 : 0.45
            Accessible.name: text
            Accessible.ignored: !visible
            Accessible.checkable: true
            Accessible.checked: selected
            onClicked: if (!selected) picker.chosen(modelData.value)
            contentItem: Text { id: label; text: button.text; font: HalvoType.label; color: HalvoPalette.ink; verticalAlignment: Text.AlignVCenter; horizontalAlignment: Text.AlignHCenter }
            background: Rectangle {
                radius: 8
                color: button.selected ? HalvoPalette.card
                     : button.enabled && (button.hovered || button.pressed) ? Qt.rgba(HalvoPalette.hover.r, HalvoPalette.hover.g, HalvoPalette.hover.b, 0.5) : "transparent"
                border.width: 1
                border.color: button.selected ? HalvoPalette.ink : "transparent"
            }
            HalvoControlFocusRing { focused: button.enabled && button.visualFocus }
        }
    }
    Row {
        spacing: 4
        Repeater { model: picker.options; delegate: choice }
    }
    Column {
        spacing: 4
        Repeater { model: picker.options; delegate: choice }
    }
}
