import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Halvo.Design
import Halvo.Pages

// A shot's storyboard in the largest 16:9 frame that fits, centred: the image fitted inside
// (decoded off the main thread, once per key and size), the strokes over it, or the empty
// frame. A click on a storyboard opens the viewer, detached so that it outlives the tile when
// the board scrolls or the shot goes.
T.AbstractButton {
    id: frame
    property ShotCard shot
    property var page
    readonly property string imageKey: shot.imageKey
    readonly property bool hasStrokes: shot.hasStrokes
    readonly property real frameWidth: Math.min(width, height * 16 / 9)

    objectName: "shot-frame-" + shot.id
    enabled: imageKey.length > 0 || hasStrokes
    hoverEnabled: enabled
    Accessible.role: Accessible.Button
    Accessible.name: page.storyboardTexts.enlarge + " · " + shot.code
    Accessible.onPressAction: if (enabled) clicked()
    ToolTip.visible: hovered
    ToolTip.text: page.storyboardTexts.enlargeHelp
    ToolTip.delay: 600
    onClicked: PageServices.openDetached("StoryboardViewer.qml", frame, {
        imageKey: imageKey, strokes: shot.strokes, heading: shot.code + " · " + shot.title,
        language: page.language })

    Rectangle {
        id: box
        width: frame.frameWidth
        height: width * 9 / 16
        anchors.centerIn: parent
        radius: 12
        color: HalvoPalette.canvas
        border.color: HalvoPalette.rule
        border.width: 0.5
        Image {
            anchors.fill: parent
            anchors.margins: 0.5
            visible: frame.imageKey.length > 0
            source: PageKit.mediaSource(frame.imageKey)
            sourceSize.width: Math.ceil(width)
            sourceSize.height: Math.ceil(height)
            fillMode: Image.PreserveAspectFit
            asynchronous: true
        }
        BoardStrokes {
            anchors.fill: parent
            visible: frame.hasStrokes
            strokes: frame.shot.strokes
            ink: HalvoPalette.dark ? "#ffffff" : "#000000"
        }
        HalvoSymbol {
            anchors.centerIn: parent
            visible: !frame.enabled
            name: "camera"
            color: HalvoPalette.muted
            size: 24
        }
        Rectangle {
            visible: frame.enabled
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 8
            width: 32
            height: 32
            radius: 12
            color: Qt.rgba(HalvoPalette.card.r, HalvoPalette.card.g, HalvoPalette.card.b, 0.8)
            HalvoSymbol { anchors.centerIn: parent; name: "arrow.up.left.and.arrow.down.right"; size: 14 }
        }
    }
}
