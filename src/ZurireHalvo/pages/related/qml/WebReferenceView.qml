import QtQuick
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The preview of a web link: its address, selectable, Open in browser and the status line of a
// refusal. There is no web view in the program: pages open in the desktop's browser.
ColumnLayout {
    id: web
    required property string address
    signal openRequested()
    required property var texts
    property string message

    objectName: "web-reference"
    spacing: 0

    RowLayout {
        Layout.fillWidth: true
        Layout.margins: 12
        HalvoSymbol { name: "globe"; size: 18; Accessible.ignored: true }
        TextEdit {
            objectName: "web-address"
            Layout.fillWidth: true
            text: web.address
            readOnly: true
            selectByMouse: true
            font: HalvoType.caption
            color: HalvoPalette.ink
            wrapMode: TextEdit.NoWrap
            clip: true
            Accessible.name: text
        }
        HalvoQuietButtonStyle {
            objectName: "web-open-browser"
            text: web.texts.open
            Accessible.name: text
            onClicked: web.openRequested()
        }
    }
    Text {
        objectName: "web-message"
        visible: web.message.length > 0
        Layout.fillWidth: true
        Layout.margins: 12
        text: web.message
        font: HalvoType.caption
        color: HalvoPalette.muted
        wrapMode: Text.Wrap
    }
    Text {
        objectName: "web-note"
        Layout.fillWidth: true
        Layout.margins: 12
        text: web.texts.note
        font: HalvoType.caption
        color: HalvoPalette.muted
        wrapMode: Text.Wrap
    }
    Item { Layout.fillWidth: true; Layout.fillHeight: true }
}
