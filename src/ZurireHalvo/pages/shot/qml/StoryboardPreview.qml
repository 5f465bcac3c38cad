import QtQuick
import QtQuick.Controls.Basic
import Halvo.Design
import Halvo.Pages

// The storyboard tile pages embed: the frame as a button that opens the viewer; disabled while
// the shot has no storyboard. It fills the size its page gives it.
HalvoInlineButtonStyle {
    id: preview
    property string imageKey
    property var strokes
    property bool hasStoryboard: false
    property string code
    // The viewer's heading: a host whose title changes with every keystroke binds it only
    // while `viewerShown`.
    property string title
    readonly property bool viewerShown: viewer.item ? viewer.item.visible : false
    property string language: HalvoEnv.language
    readonly property var texts: ShotKit.storyboardTexts(language)

    objectName: "storyboard-preview"
    enabled: hasStoryboard
    padding: 0
    Accessible.name: texts.enlarge + " · " + code
    // without a storyboard it is disabled, and says what it shows instead
    Accessible.description: hasStoryboard ? texts.enlargeHelp : texts.placeholder
    ToolTip.visible: hovered
    ToolTip.text: texts.enlargeHelp
    // The viewer is built on the first opening: most pages never open it.
    onClicked: {
        viewer.active = true
        viewer.item.open()
    }

    contentItem: StoryboardImage {
        id: image
        imageKey: preview.imageKey
        strokes: preview.strokes
        showsPlaceholder: !preview.hasStoryboard
        Rectangle {
            visible: preview.hasStoryboard
            x: image.frameRect.x + image.frameRect.width - width - 8
            y: image.frameRect.y + image.frameRect.height - height - 8
            width: 32
            height: 32
            radius: 12
            color: Qt.rgba(HalvoPalette.card.r, HalvoPalette.card.g, HalvoPalette.card.b, 0.8)
            HalvoSymbol { anchors.centerIn: parent; name: "arrow.up.left.and.arrow.down.right"; size: 14 }
        }
    }

    Loader {
        id: viewer
        active: false
        sourceComponent: StoryboardViewer {
            imageKey: preview.imageKey
            strokes: preview.strokes
            heading: visible ? preview.code + " · " + preview.title : ""
            language: preview.language // a popup does not sit under the page
        }
    }
}
