import QtQuick
import Halvo.Design

// A platform symbol name ("chevron.down", "doc.text", ...) drawn with the program's own line
// artwork, falling back to the shell glyph the name translates to; empty when there is none.
Item {
    property string name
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
        source: parent.name.length > 0 ? HalvoGlyph.symbolSource(parent.name, parent.color) : ""
    }
}
