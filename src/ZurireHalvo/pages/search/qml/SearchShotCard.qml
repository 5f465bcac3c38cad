import QtQuick
import QtQuick.Controls
import Halvo.Design
import Halvo.Pages

// A matching shot: its row (path, code and title, status pill) and one row per matching take.
Rectangle {
    id: card
    required property var shot
    required property var page
    objectName: "search-shot-" + shot.id
    radius: 24
    color: HalvoPalette.card
    implicitHeight: column.implicitHeight
    height: implicitHeight

    Column {
        id: column
        width: parent.width

        HalvoRowButtonStyle {
            id: shotRow
            objectName: "search-shot-row-" + card.shot.id
            width: parent.width
            Accessible.name: card.shot.path + ", " + card.shot.line
            onClicked: card.page.open(card.shot.route)
            contentItem: Item {
                implicitHeight: shotTexts.implicitHeight + 32
                HalvoSymbol { x: 16; y: 16; name: "camera"; color: HalvoPalette.muted; size: 22 }
                Column {
                    id: shotTexts
                    x: 16 + 22 + 13
                    y: 16
                    width: parent.width - x - 16 - (pill.visible ? pill.width + 13 : 0)
                    spacing: 6
                    Text {
                        width: parent.width
                        text: card.shot.path
                        font: HalvoType.caption
                        color: HalvoPalette.muted
                        elide: Text.ElideRight
                    }
                    Text {
                        width: parent.width
                        text: card.shot.line
                        font: HalvoType.emphasis
                        HoverHandler { id: titleHover }
                        ToolTip.visible: titleHover.hovered && ToolTip.text.length > 0
                        ToolTip.text: card.shot.title
                        color: HalvoPalette.ink
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                }
                StatusPill {
                    id: pill
                    visible: card.shot.pill.length > 0
                    x: parent.width - 16 - width
                    y: 16
                    title: card.shot.pill
                    kind: card.shot.pillGood ? StatusKind.Good : StatusKind.Neutral
                }
            }
        }

        Repeater {
            model: card.shot.takes
            SearchTakeRow {
                required property var modelData
                width: column.width
                take: modelData
                page: card.page
            }
        }
    }
}
