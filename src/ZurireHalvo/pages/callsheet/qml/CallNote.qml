import QtQuick
import Halvo.Design

// A caption line in the muted colour, wrapped to the width of its column.
Text {
    width: parent ? parent.width : implicitWidth
    font: HalvoType.caption
    color: HalvoPalette.muted
    wrapMode: Text.Wrap
}
