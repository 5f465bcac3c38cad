import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// Sync sound, MOS or room tone: a segmented row where it fits, else the value menu
// ("sound-mode-menu"). `mode` is shown; a choice emits `chosen(mode)` and the owner writes it.
// Neither form follows the project's editable flag: the store refuses what it must.
FirstFit {
    id: picker
    property int mode: 0
    property string language: HalvoEnv.language
    readonly property var options: ShotKit.soundOptions(language)
    signal chosen(int mode)

    objectName: "sound-picker"
    ToolTip.visible: hover.hovered
    ToolTip.text: ShotKit.soundHelp(language)
    ToolTip.delay: 600
    HoverHandler { id: hover }

    Row {
        id: segments
        objectName: "sound-segments"
        spacing: 0
        height: Math.max(44, implicitHeight)
        Accessible.role: Accessible.RadioButton
        Accessible.name: ShotKit.soundLabel(picker.language)
        Repeater {
            model: picker.options
            HalvoQuietButtonStyle {
                required property var modelData
                required property int index
                objectName: "sound-mode-" + modelData.value
                // Shown from the value, never toggled here: a refused choice shows the stored one.
                readonly property bool selected: picker.mode === modelData.value
                text: modelData.title
                Accessible.name: modelData.title
                Accessible.checkable: true
                Accessible.checked: selected
                background: Rectangle {
                    radius: 8
                    color: parent.selected ? HalvoPalette.selected : (parent.hovered ? HalvoPalette.hover : HalvoPalette.button)
                    border.width: 1
                    border.color: HalvoPalette.controlLine
                }
                onClicked: picker.chosen(modelData.value)
            }
        }
    }
    HalvoValueMenu {
        objectName: "sound-mode-menu"
        identity: "sound-mode-menu"
        title: ShotKit.soundLabel(picker.language)
        showsTitle: false
        selection: picker.mode
        options: picker.options
        onActivated: function (value) { picker.chosen(value) }
    }
}
