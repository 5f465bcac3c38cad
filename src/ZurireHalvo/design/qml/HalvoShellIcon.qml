import QtQuick
import Halvo.Design

// One shell glyph (HalvoGlyph case name, e.g. "back") in a 20 x 20 frame (or `size`), filled with `color`.
// A missing or unreadable file leaves the frame empty. Hidden from accessibility.
Item {
    property string glyph
    property color color: HalvoPalette.ink
    property real size: 20

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Image {
        anchors.centerIn: parent
        width: parent.size
        height: parent.size
        sourceSize: Qt.size(Math.ceil(parent.size * 2), Math.ceil(parent.size * 2))
        fillMode: Image.PreserveAspectFit
        smooth: true
        source: parent.glyph.length > 0 ? HalvoGlyph.glyphSource(parent.glyph, parent.color) : ""
    }
}
