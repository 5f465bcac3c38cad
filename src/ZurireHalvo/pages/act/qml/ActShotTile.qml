import QtQuick
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// One shot of the storyboard grid: the 16:9 frame, code and title, the facts and controls.
Rectangle {
    id: tile
    property ShotCard shot
    property var act
    property var page
    objectName: "shot-tile-" + shot.id
    implicitHeight: content.implicitHeight + 32
    radius: 24
    color: HalvoPalette.card
    border.color: HalvoPalette.rule
    border.width: 1

    ShotDragArea { shotID: tile.shot.id; act: tile.act; internal: tile.page.internalDrag }

    ColumnLayout {
        id: content
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 14
        ShotFrame {
            shot: tile.shot
            page: tile.page
            Layout.fillWidth: true
            Layout.preferredHeight: width * 9 / 16
        }
        HalvoRowButtonStyle {
            objectName: "shot-open-" + tile.shot.id
            Layout.fillWidth: true
            Accessible.name: tile.shot.title
            onClicked: tile.act.open(tile.shot.id)
            contentItem: RowLayout {
                spacing: 8
                Text { text: tile.shot.code; font: HalvoType.label; color: HalvoPalette.link; Layout.alignment: Qt.AlignBaseline }
                Text {
                    text: tile.shot.title
                    font: HalvoType.emphasis
                    color: HalvoPalette.ink
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignBaseline
                }
            }
        }
        ShotMetadata { shot: tile.shot }
        ShotControls { shot: tile.shot; act: tile.act; page: tile.page; showEdit: false; Layout.fillWidth: true }
    }
}
