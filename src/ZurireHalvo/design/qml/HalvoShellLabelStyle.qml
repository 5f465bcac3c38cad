import QtQuick
import Halvo.Design

// A label drawn with a shell glyph in place of its own icon: the glyph, 4 apart, then the title
// at its full height (it wraps to the width it is given).
Item {
    id: label
    property string glyph
    property string title
    property font font: HalvoType.body
    property color color: HalvoPalette.ink
    property real spacing: 4
    property bool centered: false
    readonly property real iconSpace: glyph.length > 0 ? 20 + (title.length > 0 ? spacing : 0) : 0

    implicitWidth: iconSpace + (title.length > 0 ? natural.implicitWidth : 0)
    implicitHeight: Math.max(glyph.length > 0 ? 20 : 0, text.implicitHeight)

    Text {
        id: natural
        visible: false
        text: label.title
        font: label.font
        Accessible.ignored: true
    }
    Row {
        id: row
        spacing: label.glyph.length > 0 && label.title.length > 0 ? label.spacing : 0
        x: label.centered ? Math.max(0, (label.width - width) / 2) : 0
        anchors.verticalCenter: parent.verticalCenter
        HalvoShellIcon {
            visible: label.glyph.length > 0
            glyph: label.glyph
            color: label.color
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: text
            visible: label.title.length > 0
            text: label.title
            font: label.font
            color: label.color
            wrapMode: Text.Wrap
            // Measured apart: a wrapping text's own implicit width follows the width it is given.
            width: Math.min(natural.implicitWidth, Math.max(1, label.width - label.iconSpace))
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
