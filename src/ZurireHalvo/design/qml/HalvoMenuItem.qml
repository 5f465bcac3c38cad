import QtQuick
import QtQuick.Controls.Basic
import Halvo.Design

// A menu entry drawn from HalvoPalette: ink text, 45 % when disabled, the hover fill while
// highlighted.
MenuItem {
    id: entry
    implicitHeight: 36
    leftPadding: 12
    rightPadding: 12
    Accessible.name: text
    contentItem: Text {
        text: entry.text
        font: HalvoType.body
        color: HalvoPalette.ink
        opacity: entry.enabled ? 1 : 0.45
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        implicitWidth: 220
        radius: 6
        color: entry.highlighted ? HalvoPalette.hover : "transparent"
    }
}
