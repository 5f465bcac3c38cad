import QtQuick
import Halvo.Design

// A strip of WorkspaceMetric children that share its width equally, on the navigation fill.
Rectangle {
    id: strip
    default property alias metrics: row.data

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    radius: 12
    color: HalvoPalette.navigation

    Row {
        id: row
        width: parent.width
        spacing: 0
        readonly property int count: children.length
        onCountChanged: resize()
        onWidthChanged: resize()
        Component.onCompleted: resize()
        function resize() {
            for (let i = 0; i < children.length; ++i)
                children[i].width = count > 0 ? width / count : 0
        }
    }
}
