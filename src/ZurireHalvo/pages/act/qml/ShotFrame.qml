import QtQuick
import Halvo.Design
import Halvo.Pages

// A shot's storyboard frame: the image by media key, decoded once at the frame's size, or the
// empty frame.
Rectangle {
    id: frame
    property string imageKey
    radius: 12
    color: HalvoPalette.navigation
    clip: true
    Image {
        anchors.fill: parent
        visible: frame.imageKey.length > 0
        source: PageKit.mediaSource(frame.imageKey)
        sourceSize.width: Math.ceil(frame.width)
        sourceSize.height: Math.ceil(frame.height)
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        cache: true
    }
    HalvoSymbol {
        anchors.centerIn: parent
        visible: frame.imageKey.length === 0
        name: "camera"
        color: HalvoPalette.muted
        size: 24
    }
}
