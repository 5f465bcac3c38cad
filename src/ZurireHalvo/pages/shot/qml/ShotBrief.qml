import QtQuick
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The shot brief: code, title, image and action, framing, position and movement, sound mode and
// sound plan, each written as typed (the one-line fields through a C++ link to the model).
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
                id: codeInput
                objectName: "shot-code"
                Layout.preferredWidth: 80
                label: brief.page.texts.code
                linked: true
                FieldTextLink { model: brief.page; field: "code"; editor: codeInput.field }
            }
            LabeledInput {
                id: titleInput
                objectName: "shot-title"
                Layout.fillWidth: true
                label: brief.page.texts.title
                linked: true
                FieldTextLink { model: brief.page; field: "title"; editor: titleInput.field }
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
                id: framingInput
                objectName: "shot-framing"
                label: brief.page.texts.framing
                linked: true
                FieldTextLink { model: brief.page; field: "framing"; editor: framingInput.field }
            }
            LabeledInput {
                id: movementInput
                objectName: "shot-movement"
                label: brief.page.texts.movement
                linked: true
                FieldTextLink { model: brief.page; field: "movement"; editor: movementInput.field }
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
