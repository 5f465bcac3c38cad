import QtQuick
import QtQuick.Controls.Basic
import Halvo.Design

// A menu entry drawn from HalvoPalette: ink text (danger when `destructive`), 45 % when
// disabled, the hover fill while highlighted, a chevron for a submenu.
MenuItem {
    id: entry
    property bool destructive: false
    implicitHeight: 36
    leftPadding: 12
    rightPadding: subMenu ? 36 : 12
    Accessible.name: text
    contentItem: Text {
        text: entry.text
        font: HalvoType.body
        color: entry.destructive ? HalvoPalette.danger : HalvoPalette.ink
        opacity: entry.enabled ? 1 : 0.45
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }
    arrow: HalvoSymbol {
        x: entry.width - width - 12
        y: (entry.height - height) / 2
        visible: entry.subMenu !== null
        name: "chevron.right"
        size: 14
        color: HalvoPalette.muted
    }
    background: Rectangle {
        implicitWidth: 220
        radius: 6
        color: entry.highlighted ? HalvoPalette.hover : "transparent"
    }
}
