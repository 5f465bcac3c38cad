import QtQuick
import Halvo.Design
import Halvo.Pages

// The take's sound mode and media names: MOS hides the mixer name, room tone the camera names;
// a hidden name is kept and noted.
Column {
    id: media
    required property var take // TakePageModel

    spacing: 16
    Text { text: media.take.texts.media; font: HalvoType.heading; color: HalvoPalette.ink }
    SoundPicker {
        objectName: "take-sound-picker"
        width: parent.width
        mode: media.take.soundMode
        onChosen: function (m) { media.take.setSoundMode(m) }
    }
    Column {
        visible: media.take.showsCamera
        width: parent.width
        spacing: 6
        ParagraphField {
            objectName: "take-camera-files"
            width: parent.width
            title: media.take.texts.cameraFiles
            text: media.take.cameraFile
            editorHeight: 78
            onTextEdited: function (v) { media.take.edit("cameraFile", v) }
        }
        Text { width: parent.width; text: media.take.cameraCaption; font: HalvoType.caption; color: HalvoPalette.muted; wrapMode: Text.Wrap }
    }
    Column {
        visible: media.take.showsMixer
        width: parent.width
        spacing: 6
        LabeledInput {
            id: mixerInput
            objectName: "take-mixer-file"
            width: parent.width
            label: media.take.texts.mixerFile
            linked: true
            FieldTextLink { model: media.take; field: "mixerFile"; editor: mixerInput.field }
        }
        Text { text: media.take.soundCaption; font: HalvoType.caption; color: HalvoPalette.muted }
    }
    Text {
        objectName: "take-names-retained"
        visible: media.take.namesRetained
        width: parent.width
        text: media.take.texts.namesRetained
        font: HalvoType.caption
        color: HalvoPalette.warning
        wrapMode: Text.Wrap
    }
}
