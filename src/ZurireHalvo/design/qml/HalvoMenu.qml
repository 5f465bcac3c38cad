import QtQuick
import QtQuick.Controls.Basic
import Halvo.Design

// A menu in the current palette (a popup keeps the palette of the window as it was built, so
// nothing here reads `palette`). Its entries are HalvoMenuItem and HalvoMenuSeparator.
Menu {
    background: Rectangle {
        implicitWidth: 220
        color: HalvoPalette.card
        border.color: HalvoPalette.rule
        radius: 8
    }
}
