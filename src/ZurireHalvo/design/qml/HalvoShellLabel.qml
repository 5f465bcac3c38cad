import QtQuick
import Halvo.Design

// A shell glyph and a title, 12 apart, the title at its full height.
HalvoShellLabelStyle {
    spacing: 12
}
