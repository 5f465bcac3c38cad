import QtQuick
import Halvo.Design

// The legend of the grid's marks and the hint line.
Column {
    id: legend
    required property var page
    spacing: 8
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 16
        Repeater {
            model: [{"text": legend.page.texts.legendShots, "color": HalvoPalette.completed, "radius": 4},
                    {"text": legend.page.texts.legendSheets, "color": HalvoPalette.link, "radius": 1}]
            Row {
                required property var modelData
                spacing: 6
                Rectangle { width: 8; height: 8; radius: modelData.radius; color: modelData.color; anchors.verticalCenter: parent.verticalCenter }
                Text { text: modelData.text; font: HalvoType.caption; color: HalvoPalette.ink }
            }
        }
    }
    Text {
        objectName: "calendar-hint"
        x: 8
        width: parent.width - 16
        text: legend.page.texts.hint
        font: HalvoType.caption
        color: HalvoPalette.muted
        wrapMode: Text.Wrap
    }
}
