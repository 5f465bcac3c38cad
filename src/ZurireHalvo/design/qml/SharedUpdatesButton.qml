import QtQuick
import Halvo.Design

// The bell in a 44 x 44 frame with a badge of waiting shared updates; a click sets `showing`
// (the shell presents the updates sheet while it is true).
HalvoDisclosureButtonStyle {
    id: button
    property int count: 0
    property bool showing: false
    property string language: HalvoEnv.language

    objectName: "shared-updates-button"
    width: 44
    height: 44
    Accessible.name: language === "en" ? "Project updates" : "项目更新"
    onClicked: showing = true

    contentItem: Item {
        implicitWidth: 44
        implicitHeight: 44
        HalvoShellIcon {
            anchors.centerIn: parent
            glyph: "updates"
            color: HalvoPalette.ink
        }
        Rectangle {
            visible: button.count > 0
            x: parent.width - width - 4
            y: 4
            height: 16
            width: Math.max(16, badgeText.implicitWidth + 8)
            radius: 8
            color: HalvoPalette.danger
            Text {
                id: badgeText
                anchors.centerIn: parent
                text: button.count
                font: HalvoType.font(10, HalvoType.Semibold)
                color: HalvoPalette.canvas
            }
        }
    }
}
