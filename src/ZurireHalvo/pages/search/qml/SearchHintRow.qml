import QtQuick
import QtQuick.Controls
import Halvo.Design
import Halvo.Pages

// One of the first shots offered under the empty query: code, title over project, the arrow.
HalvoRowButtonStyle {
    id: row
    required property var shot
    required property var page
    objectName: "search-hint-" + shot.id
    Accessible.name: shot.code + " " + shot.title + ", " + shot.project
    onClicked: page.open(shot.route)
    background: Rectangle { radius: 12; color: row.hovered ? HalvoPalette.hover : HalvoPalette.card }
    contentItem: Item {
        implicitHeight: Math.max(texts.implicitHeight, 20) + 32
        Text {
            x: 16
            y: 16
            width: 40
            text: row.shot.code
            font: HalvoType.label
            color: HalvoPalette.link
            elide: Text.ElideRight
        }
        Column {
            id: texts
            x: 16 + 40 + 8
            y: 16
            width: parent.width - x - 16 - 24
            spacing: 2
            Text {
                width: parent.width
                text: row.shot.title
                font: HalvoType.label
                color: HalvoPalette.ink
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                width: parent.width
                text: row.shot.project
                font: HalvoType.caption
                HoverHandler { id: projectHover }
                ToolTip.visible: projectHover.hovered && ToolTip.text.length > 0
                ToolTip.text: row.shot.project
                color: HalvoPalette.muted
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        HalvoSymbol {
            x: parent.width - 16 - width
            y: 16
            name: "arrow.up.right"
            color: HalvoPalette.muted
            size: 14
        }
    }
}
