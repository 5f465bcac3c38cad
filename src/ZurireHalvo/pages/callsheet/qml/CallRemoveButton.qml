import QtQuick
import Halvo.Design

// A destructive button that only asks the workspace to confirm a removal.
HalvoQuietButtonStyle {
    destructive: true
    enabled: HalvoEnv.projectEditable
    Accessible.name: text
}
