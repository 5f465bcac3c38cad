import QtQuick
import QtQuick.Controls.Basic
import Halvo.Design

// A menu in the current palette (a popup keeps the palette of the window as it was built, so
// nothing here reads `palette`). Its entries are HalvoMenuItem and HalvoMenuSeparator; a submenu's
// entry is a HalvoMenuItem too. The menu is as wide as its widest entry, within its window less 8
// on each side, and stays 8 inside the window's edges.
Menu {
    id: menu
    readonly property real widestEntry: {
        let widest = 0
        for (let i = 0; i < count; ++i) {
            const entry = itemAt(i)
            if (entry && entry.visible)
                widest = Math.max(widest, entry.implicitWidth)
        }
        return widest
    }
    readonly property real room: parent && parent.Window.window ? parent.Window.window.width - 2 * margins : Infinity

    margins: 8
    width: Math.min(Math.max(implicitBackgroundWidth, widestEntry + leftPadding + rightPadding), room)
    delegate: HalvoMenuItem {}
    background: Rectangle {
        implicitWidth: 220
        color: HalvoPalette.card
        border.color: HalvoPalette.rule
        radius: 8
    }
}
