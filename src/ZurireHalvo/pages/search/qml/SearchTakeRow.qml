import QtQuick
import Halvo.Design
import Halvo.Pages

// A matching take under its shot: a divider, then its number, result mark and excerpt.
Column {
    id: takeRow
    required property var take
    required property var page

    Rectangle { x: 51; width: parent.width - 51; height: 1; color: HalvoPalette.rule }

    HalvoRowButtonStyle {
        id: button
        objectName: "search-take-" + takeRow.take.id
        width: parent.width
        Accessible.name: takeRow.take.number + (takeRow.take.excerpt.length > 0 ? ", " + takeRow.take.excerpt : "")
        onClicked: takeRow.page.open(takeRow.take.route)
        contentItem: Item {
            implicitHeight: texts.implicitHeight + 28
            HalvoSymbol { x: 16; y: 14; name: "doc.text"; color: HalvoPalette.muted; size: 22 }
            Column {
                id: texts
                x: 16 + 22 + 13
                y: 14
                width: parent.width - x - 20
                spacing: 5
                Row {
                    spacing: 10
                    Text {
                        text: takeRow.take.number
                        font: HalvoType.font(HalvoType.label.pointSize, HalvoType.Semibold)
                        color: HalvoPalette.ink
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    StatusPill {
                        visible: takeRow.take.mark === "good"
                        title: "Good"
                        kind: StatusKind.Good
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        visible: takeRow.take.mark === "ng"
                        text: "NG"
                        font: HalvoType.caption
                        color: HalvoPalette.muted
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                Text {
                    objectName: "search-excerpt"
                    visible: takeRow.take.excerpt.length > 0
                    width: parent.width
                    text: takeRow.take.excerpt
                    font: HalvoType.label
                    color: HalvoPalette.muted
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
        }
    }
}
