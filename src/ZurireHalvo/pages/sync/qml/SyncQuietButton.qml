import QtQuick
import Halvo.Design

// The design system's quiet button, exposed to assistive technology as a button named by its
// text (the style itself does not expose it).
HalvoQuietButtonStyle {
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (enabled) clicked()
}
