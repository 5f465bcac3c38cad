import QtQuick
import Halvo.Design

// One key figure: a symbol, the value in heading type over its label.
Item {
    id: metric
    property string value
    property string label
    property string icon

    // Read out whole, its label before its figure; the pieces below are not read apart.
    Accessible.role: Accessible.StaticText
    Accessible.name: label.length > 0 ? label + ": " + value : value

    implicitWidth: row.implicitWidth + 36
    implicitHeight: row.implicitHeight + 36

    Row {
        id: row
        x: 18
        y: 18
        width: parent.width - 36
        spacing: 12
        HalvoSymbol {
            name: metric.icon
            size: 18
            color: HalvoPalette.muted
            anchors.verticalCenter: parent.verticalCenter
        }
        Column {
            spacing: 5
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, row.width - 18 - 12)
            HalvoFigures {
                objectName: "metric-value"
                Accessible.ignored: true
                width: Math.min(implicitWidth, parent.width)
                text: metric.value
                font: HalvoType.heading
                color: HalvoPalette.ink
            }
            Text {
                width: parent.width
                text: metric.label
                Accessible.ignored: true
                font: HalvoType.caption
                color: HalvoPalette.muted
                elide: Text.ElideRight
            }
        }
    }
}
