import QtQuick
import QtQuick.Templates as T
import Halvo.Design

// A text field in the shared field style: body type, 12 / 10 padding, at least 44 high, on the
// input surface; it tracks its own focus and eases the border over the feedback curve.
T.TextField {
    id: field
    // False: no surface and no padding (a bare field that a caller frames itself).
    property bool styled: true

    font: HalvoType.body
    color: HalvoPalette.ink
    selectionColor: HalvoPalette.selected
    selectedTextColor: HalvoPalette.ink
    placeholderTextColor: HalvoPalette.muted
    leftPadding: styled ? 12 : 0
    rightPadding: styled ? 12 : 0
    topPadding: styled ? 10 : 0
    bottomPadding: styled ? 10 : 0
    implicitWidth: Math.max(implicitBackgroundWidth, contentWidth + leftPadding + rightPadding, 120)
    implicitHeight: Math.max(styled ? 44 : 0, contentHeight + topPadding + bottomPadding)
    verticalAlignment: TextInput.AlignVCenter
    opacity: enabled ? 1 : 0.5
    selectByMouse: true
    // Scrolled to the cursor only while typing: an unfocused field shows its text from the start.
    autoScroll: activeFocus
    // A hidden field is not read out.
    Accessible.ignored: !visible

    background: HalvoInputSurface {
        visible: field.styled
        focused: field.activeFocus
        animated: true
        enabled: true
        opacity: 1
    }
}
