import QtQuick
import Halvo.Design
import Halvo.Pages

// A shot's storyboard frame (16:9, centred in the space given) with the placeholder over it
// while the shot has neither an image nor strokes.
StoryboardFrame {
    id: frame
    property bool showsPlaceholder: false
    property string language: HalvoEnv.language

    media: PageServices.media
    canvas: HalvoPalette.canvas
    rule: HalvoPalette.rule
    ink: HalvoPalette.dark ? "#ffffff" : "#000000"
    Accessible.ignored: true

    Column {
        visible: frame.showsPlaceholder
        x: frame.frameRect.x
        width: frame.frameRect.width
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        HalvoSymbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "photo"
            size: 24
            color: HalvoPalette.muted
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: ShotKit.storyboardTexts(frame.language).placeholder
            font: HalvoType.caption
            color: HalvoPalette.muted
            wrapMode: Text.Wrap
        }
    }
}
