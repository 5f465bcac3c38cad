import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The export sheet's options, top to bottom: title, note, export language, images, translation
// (its controls while it is on), the rendering error and the preview button.
ColumnLayout {
    id: column
    required property var model
    required property string identity
    readonly property var t: model.texts

    spacing: 20
    Text {
        Layout.fillWidth: true
        objectName: column.identity + "-project"
        text: column.model.title
        font.family: HalvoType.title.family
        font.pixelSize: 24
        font.weight: Font.DemiBold
        color: HalvoPalette.ink
        wrapMode: Text.Wrap
    }
    Text {
        Layout.fillWidth: true
        text: column.t.note || ""
        font: HalvoType.caption
        color: HalvoPalette.muted
        wrapMode: Text.Wrap
    }
    HalvoValueMenu {
        identity: column.identity + "-language"
        Layout.fillWidth: true
        title: column.t.language || ""
        showsTitle: true
        options: column.model.languageOptions
        selection: column.model.language
        enabled: !column.model.running
        onActivated: (value) => column.model.language = value
    }
    HalvoSwitch {
        objectName: column.identity + "-images"
        Layout.fillWidth: true
        text: column.t.images || ""
        checked: column.model.images
        onToggledTo: (on) => column.model.images = on
    }
    HalvoSwitch {
        objectName: column.identity + "-translate"
        Layout.fillWidth: true
        text: column.t.translate || ""
        checked: column.model.translate
        enabled: column.model.translationAvailable && !column.model.running
        onToggledTo: (on) => column.model.translate = on
    }
    Text {
        objectName: column.identity + "-translation-unavailable"
        visible: !column.model.translationAvailable
        Layout.fillWidth: true
        text: column.t.unavailable || ""
        font: HalvoType.caption
        color: HalvoPalette.muted
        wrapMode: Text.Wrap
    }
    ShotListTranslationControls {
        visible: column.model.translate
        Layout.fillWidth: true
        model: column.model
        identity: column.identity
    }
    Text {
        objectName: column.identity + "-error"
        visible: column.model.error !== ""
        Layout.fillWidth: true
        text: column.model.error
        font: HalvoType.label
        color: HalvoPalette.danger
        wrapMode: Text.Wrap
    }
    HalvoPrimaryButtonStyle {
        objectName: column.identity + "-preview-pdf"
        text: column.t.preview || ""
        Accessible.name: text
        enabled: column.model.ready
        onClicked: column.model.makePreview()
    }
    Text {
        Layout.fillWidth: true
        text: column.t.originalNote || ""
        font: HalvoType.caption
        color: HalvoPalette.muted
        wrapMode: Text.Wrap
    }
}
