import QtQuick
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The shot brief: code, title, image and action, framing, position and movement, sound mode and
// sound plan, each written as typed.
WorkspaceOpenSection {
    id: brief
    required property var page // ShotPageModel

    title: page.texts.brief
    icon: "text.alignleft"

    Column {
        width: parent.width
        spacing: 16
        RowLayout {
            width: parent.width
            spacing: 12
            LabeledInput {
                objectName: "shot-code"
                Layout.preferredWidth: 80
                label: brief.page.texts.code
                value: brief.page.code
                onValueEdited: function (v) { brief.page.edit("code", v) }
            }
            LabeledInput {
                objectName: "shot-title"
                Layout.fillWidth: true
                label: brief.page.texts.title
                value: brief.page.title
                onValueEdited: function (v) { brief.page.edit("title", v) }
            }
        }
        ParagraphField {
            objectName: "shot-description"
            width: parent.width
            title: brief.page.texts.description
            text: brief.page.description
            editorHeight: 220
            onTextEdited: function (v) { brief.page.edit("description", v) }
        }
        WorkspaceColumns {
            width: parent.width
            minimum: 180
            gap: 14
            LabeledInput {
                objectName: "shot-framing"
                label: brief.page.texts.framing
                value: brief.page.framing
                onValueEdited: function (v) { brief.page.edit("framing", v) }
            }
            LabeledInput {
                objectName: "shot-movement"
                label: brief.page.texts.movement
                value: brief.page.movement
                onValueEdited: function (v) { brief.page.edit("movement", v) }
            }
        }
        Rectangle { width: parent.width; height: 1; color: HalvoPalette.rule }
        Text { text: brief.page.texts.sound; font: HalvoType.label; color: HalvoPalette.ink }
        SoundPicker {
            objectName: "shot-sound-picker"
            width: parent.width
            mode: brief.page.soundMode
            onChosen: function (m) { brief.page.setSoundMode(m) }
        }
        ParagraphField {
            objectName: "shot-sound-plan"
            width: parent.width
            title: brief.page.texts.soundPlan
            text: brief.page.soundDescription
            editorHeight: 110
            onTextEdited: function (v) { brief.page.edit("soundDescription", v) }
        }
    }
}
