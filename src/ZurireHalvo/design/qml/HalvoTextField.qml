import QtQuick
import Halvo.Design

// A one-line field whose placeholder is drawn here: `title` in the muted colour over the empty
// field (emphasis type at the leading edge when `plain`, body type 12 in otherwise). The title is
// also the accessibility label; the placeholder itself is not read.
HalvoFieldStyle {
    id: field
    property string title
    property bool plain: false
    // For owners that write back what the user types: set `value` instead of binding `text`.
    // It is shown whenever it changes, except while an input method composes (the outside
    // text would end the composition; the commit then publishes the typing). After each edit
    // the field reads `value` again, once the owner has handled the edit: a write the store
    // refused leaves `value` as it was, and the field snaps back to it.
    property string value
    // True for an owner that writes only when editing finishes (Return, focus leaving): the
    // field then reads `value` again after that, not after every keystroke.
    property bool commitsOnFinish: false
    // False for a field whose text is its own (nothing writes it back): edits are then kept.
    property bool followsValue: true

    Accessible.name: title
    onValueChanged: showValue()
    onTextEdited: if (followsValue && !commitsOnFinish) Qt.callLater(field.showValue)
    onEditingFinished: if (followsValue && commitsOnFinish) Qt.callLater(field.showValue)
    Component.onCompleted: if (value.length > 0) text = value

    function showValue() {
        if (!inputMethodComposing && text !== value)
            text = value
    }

    Text {
        objectName: "field-placeholder"
        visible: field.length === 0 && field.preeditText.length === 0 // the length: no text copied per key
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
