import QtQuick
import Halvo.Design

// A one-line field whose placeholder is drawn here: `title` in the muted colour over the empty
// field (emphasis type at the leading edge when `plain`, body type 12 in otherwise). The title is
// also the accessibility label; the placeholder itself is not read.
HalvoFieldStyle {
    id: field
    property string title
    property bool plain: false

    Accessible.name: title

    Text {
        objectName: "field-placeholder"
        visible: field.text.length === 0 && field.preeditText.length === 0
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: field.plain ? 0 : 12
        anchors.rightMargin: field.plain ? 0 : 12
        anchors.verticalCenter: parent.verticalCenter
        text: field.title
        font: field.plain ? HalvoType.emphasis : HalvoType.body
        color: HalvoPalette.muted
        elide: Text.ElideRight
        maximumLineCount: 1
        Accessible.ignored: true
    }
}
