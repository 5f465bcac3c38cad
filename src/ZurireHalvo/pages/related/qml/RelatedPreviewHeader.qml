import QtQuick
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The preview's header: the title and the location shown, Back to folder, Reload, Open in
// default app and Close.
RowLayout {
    id: header
    required property var preview
    readonly property var t: preview.texts
    signal closeRequested()

    spacing: 12

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 5
        Text {
            objectName: "related-preview-title"
            Layout.fillWidth: true
            text: header.preview.title
            font: HalvoType.emphasis
            color: HalvoPalette.ink
            elide: Text.ElideRight
            maximumLineCount: 1
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        TextInput {
            objectName: "related-preview-subtitle"
            Layout.fillWidth: true
            text: header.preview.subtitle
            readOnly: true
            selectByMouse: true
            font: HalvoType.caption
            color: HalvoPalette.muted
            clip: true
            Accessible.name: text
        }
    }
    HalvoQuietButtonStyle {
        objectName: "related-preview-back"
        visible: header.preview.canGoBack
        text: header.t.back
        onClicked: header.preview.back()
    }
    HalvoQuietButtonStyle {
        objectName: "related-preview-reload"
        Accessible.name: header.t.reload
        implicitWidth: 44
        onClicked: header.preview.reload()
        HalvoSymbol { anchors.centerIn: parent; name: "arrow.clockwise"; size: 18 }
    }
    HalvoQuietButtonStyle {
        objectName: "related-preview-open"
        enabled: header.preview.canOpen
        text: header.t.open
        onClicked: header.preview.openDefault()
    }
    HalvoPrimaryButtonStyle {
        objectName: "related-preview-close"
        text: header.t.close
        onClicked: header.closeRequested()
    }
}
