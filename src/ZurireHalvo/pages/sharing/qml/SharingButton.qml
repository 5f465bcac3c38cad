import QtQuick
import Halvo.Design

// A quiet button of the sharing views, exposed as a button.
HalvoQuietButtonStyle {
    Accessible.role: Accessible.Button
}
