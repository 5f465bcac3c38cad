import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design

// A window-modal alert: title, message and its buttons, drawn in the current palette (a popup
// keeps the palette of the window as it was built, so nothing here reads `palette`). The owner
// gives the buttons' texts in the interface language: `acceptText` always, `rejectText` for a
// second button (none when empty); `destructive` draws the accept button in danger colour.
// `acceptClicked` comes before the alert closes, for actions that must run while it is open.
Dialog {
    id: alert
    property string message
    property string acceptText
    property string rejectText
    property bool destructive: false
    property string acceptName: ""
    property string rejectName: ""
    signal acceptClicked()

    width: Math.min(460, parent ? parent.width - 40 : 460)
    anchors.centerIn: parent
    modal: true
    padding: 24
    topPadding: 12
    background: Rectangle {
        objectName: "alert-background"
        color: HalvoPalette.card
        radius: 16
        border.color: HalvoPalette.rule
    }
    header: Text {
        objectName: "alert-title"
        text: alert.title
        visible: text.length > 0
        padding: 24
        bottomPadding: 0
        wrapMode: Text.Wrap
        font: HalvoType.heading
        color: HalvoPalette.ink
        Accessible.role: Accessible.Heading
        Accessible.name: text
        Accessible.ignored: !visible // an alert without a title has only its message
    }
    contentItem: Text {
        objectName: "alert-message"
        text: alert.message
        wrapMode: Text.Wrap
        font: HalvoType.body
        color: HalvoPalette.ink
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    footer: RowLayout {
        spacing: 8
        SheetFocus {}
        Item { Layout.fillWidth: true; Layout.leftMargin: 24 }
        HalvoQuietButtonStyle {
            objectName: alert.rejectName
            visible: alert.rejectText.length > 0
            text: alert.rejectText
            onClicked: alert.reject()
            Layout.bottomMargin: 20
        }
        HalvoQuietButtonStyle {
            objectName: alert.acceptName
            text: alert.acceptText
            destructive: alert.destructive
            onClicked: { alert.acceptClicked(); alert.accept() }
            Layout.rightMargin: 24
            Layout.bottomMargin: 20
        }
    }
}
