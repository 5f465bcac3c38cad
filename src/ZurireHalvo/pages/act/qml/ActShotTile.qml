import QtQuick
import Halvo.Design
import Halvo.Pages

// One shot of the storyboard grid: the 16:9 frame, code and title, the facts and controls.
// Placed by plain bindings: a reused tile handed another shot lays out nothing but its texts.
Rectangle {
    id: tile
    // Its empty texts do not redraw on every scroll step
    Component.onCompleted: QuietTexts.quiet(tile)
    property ShotCard shot
    property var act
    property var page
    objectName: "shot-tile-" + shot.id
    implicitHeight: meta.y + meta.height + 14 + controls.height + 16
    radius: 24
    color: HalvoPalette.card
    border.color: HalvoPalette.rule
    border.width: 1

    ShotDragArea { shot: tile.shot; act: tile.act; internal: tile.page.internalDrag }

    ShotFrame {
        id: frame
        x: 16
        y: 16
        width: tile.width - 32
        height: width * 9 / 16
        shot: tile.shot
        page: tile.page
    }
    HalvoRowButtonStyle {
        id: open
        objectName: "shot-open-" + tile.shot.id
        x: 16
        y: frame.y + frame.height + 14
        width: tile.width - 32
        Accessible.name: tile.shot.title
        Accessible.description: tile.shot.spokenCode
        onClicked: tile.act.open(tile.shot.id)
        contentItem: Item {
            implicitHeight: title.implicitHeight
            Text {
                id: code
                text: tile.shot.code
                textFormat: Text.PlainText
                font: HalvoType.label
                color: HalvoPalette.link
                anchors.baseline: title.baseline
            }
            Text {
                id: title
                x: code.width + 8
                width: parent.width - x
                text: tile.shot.title
                textFormat: Text.PlainText
                font: HalvoType.emphasis
                color: HalvoPalette.ink
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
    }
    ShotMetadata {
        id: meta
        x: 16
        y: open.y + open.height + 14
        width: tile.width - 32
        shot: tile.shot
    }
    ShotControls {
        id: controls
        x: 16
        // at the foot of a card its row makes taller, in line with its neighbours'
        y: Math.max(meta.y + meta.height + 14, tile.height - height - 16)
        width: tile.width - 32
        shot: tile.shot
        act: tile.act
        page: tile.page
        showEdit: false
    }
}
