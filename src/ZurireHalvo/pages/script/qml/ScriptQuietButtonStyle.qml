import QtQuick
import QtQuick.Templates as T
import Halvo.Design

// The quiet button of the script pages: label type, 12 inset left and right, at least 44 high,
// ink on the card colour (hover while pressed) in a rounded rectangle with a 1 outline; 45 %
// when disabled. An optional shell glyph stands before the text.
T.Button {
    id: control
    property string glyph: ""

    hoverEnabled: true
    Accessible.name: text
    Accessible.ignored: !visible
    Accessible.onPressAction: if (enabled) clicked()
    font: HalvoType.label
    leftPadding: 12
    rightPadding: 12
    topPadding: 6
    bottomPadding: 6
    implicitWidth: Math.max(44, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(44, implicitContentHeight + topPadding + bottomPadding)
    opacity: enabled ? 1 : 0.45

    contentItem: HalvoShellLabelStyle {
        glyph: control.glyph
        title: control.text
        font: control.font
        color: HalvoPalette.ink
        centered: true
    }
    background: Rectangle {
        radius: 8
        color: control.pressed ? HalvoPalette.hover : HalvoPalette.card
        border.width: 1
        border.color: HalvoPalette.controlLine
    }
    HalvoControlFocusRing { focused: control.enabled && control.visualFocus }
}
