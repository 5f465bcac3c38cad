import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Halvo.Design
import Halvo.Pages

// The storyboard card of the shot page: the preview, Import, Draw and Remove image.
Card {
    id: card
    required property var page // ShotPageModel
    signal drawRequested()

    WorkspaceSection { width: parent.width; title: card.page.texts.frame }
    StoryboardPreview {
        id: preview
        width: parent.width
        height: 180
        imageKey: card.page.imageKey
        strokes: card.page.strokes
        hasStoryboard: card.page.hasStoryboard
        code: card.page.code
        title: preview.viewerShown ? card.page.title : ""
    }
    RowLayout {
        width: parent.width
        spacing: 8
        HalvoQuietButtonStyle {
            objectName: "shot-import-image"
            text: card.page.texts["import"]
            onClicked: card.page.importImage()
        }
        HalvoQuietButtonStyle {
            objectName: "shot-draw"
            text: card.page.texts.draw
            onClicked: card.drawRequested()
        }
        Item { Layout.fillWidth: true }
        HalvoQuietButtonStyle {
            objectName: "shot-remove-image"
            visible: card.page.imageKey.length > 0
            Layout.preferredWidth: 44
            Accessible.name: card.page.texts.removeImage
            ToolTip.visible: hovered
            ToolTip.text: card.page.texts.removeImage
            onClicked: card.page.removeImage()
            contentItem: HalvoSymbol { name: "trash"; size: 16 }
        }
    }
}
