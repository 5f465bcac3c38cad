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
    // Read from the card in each binding: a text property of its own would be a script string
    // made anew for every shot a reused tile shows.
    readonly property bool hasStrokes: shot.hasStrokes
    readonly property real frameWidth: Math.min(width, height * 16 / 9)

    objectName: "shot-frame-" + shot.id
    enabled: shot.imageKey.length > 0 || hasStrokes
    hoverEnabled: enabled
    Accessible.role: Accessible.Button
    Accessible.name: shot.enlargeName
    Accessible.onPressAction: if (enabled) clicked()
    ToolTip.visible: hovered
    ToolTip.text: page.storyboardTexts.enlargeHelp
    ToolTip.delay: 600
    onClicked: PageServices.openDetached("StoryboardViewer.qml", frame, {
        imageKey: shot.imageKey, strokes: shot.strokes, heading: shot.code + " · " + shot.title,
        language: page.language })

    // Whole pixels, so that the image and strokes are drawn as they were decoded, unscaled.
    Rectangle {
        id: box
        x: Math.round((frame.width - width) / 2)
        y: Math.round((frame.height - height) / 2)
        width: Math.floor(frame.frameWidth)
        height: Math.floor(width * 9 / 16)
        radius: 12
        color: HalvoPalette.canvas
        border.color: HalvoPalette.rule
        border.width: 0.5
        Image {
            x: 1
            y: 1
            width: parent.width - 2
            height: parent.height - 2
            visible: frame.shot.imageKey.length > 0
            source: frame.shot.imageSource
            sourceSize.width: width
            sourceSize.height: height
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            // Decoded at its drawn size: drawn without filtering.
            smooth: false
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
