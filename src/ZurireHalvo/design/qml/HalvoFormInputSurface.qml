import QtQuick
import QtQuick.Templates as T
import Halvo.Design

// A text field with the form look; the caller owns the focus flag and passes it as `focused`.
// The border changes at once and takes no clicks. `placeholderText` is drawn in the muted colour
// over the empty field (a bare template field draws none).
T.TextField {
    id: field
    property bool focused: false

    font: HalvoType.body
    color: HalvoPalette.ink
    selectionColor: HalvoPalette.selected
    selectedTextColor: HalvoPalette.ink
    placeholderTextColor: HalvoPalette.muted
    leftPadding: 12
    rightPadding: 12
    topPadding: 10
    bottomPadding: 10
    implicitWidth: Math.max(contentWidth + leftPadding + rightPadding, 120)
    implicitHeight: Math.max(44, contentHeight + topPadding + bottomPadding)
    verticalAlignment: TextInput.AlignVCenter
    opacity: enabled ? 1 : 0.5
    selectByMouse: true
    // Scrolled to the cursor only while typing: an unfocused field shows its text from the start.
    autoScroll: activeFocus
    Accessible.ignored: !visible

    background: HalvoInputSurface { focused: field.focused; enabled: true }

    Text {
        objectName: "field-placeholder"
        visible: field.length === 0 && field.preeditText.length === 0
        x: field.leftPadding
        width: field.width - field.leftPadding - field.rightPadding
        height: field.height
        text: field.placeholderText
        font: field.font
        color: field.placeholderTextColor
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        maximumLineCount: 1
        Accessible.ignored: true
    }
}
