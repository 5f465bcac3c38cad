import QtQuick
import QtQuick.Controls.Basic
import Halvo.Design

// The rule between groups of a HalvoMenu.
MenuSeparator {
    contentItem: Rectangle {
        implicitWidth: 200
        implicitHeight: 1
        color: HalvoPalette.rule
    }
}
