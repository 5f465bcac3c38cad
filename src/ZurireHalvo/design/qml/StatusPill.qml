import QtQuick
import Halvo.Design

// A small status tag in the kind's colour on a 9 % tint of it; Good carries the check glyph.
Rectangle {
    id: pill
    // The text itself: a pill shown in a reused row takes a new title without a copy of its own.
    property alias title: label.text
    property int kind: StatusKind.Neutral
    readonly property color tone: kind === StatusKind.Good ? HalvoPalette.completed
                                  : kind === StatusKind.Warning ? HalvoPalette.warning : HalvoPalette.muted

    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 8
    radius: 5
    color: Qt.rgba(tone.r, tone.g, tone.b, 0.09)
    Accessible.role: Accessible.StaticText
    Accessible.name: title
    Accessible.ignored: !visible

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        HalvoShellIcon {
            visible: pill.kind === StatusKind.Good
            glyph: pill.kind === StatusKind.Good ? "save" : ""
            color: pill.tone
            size: 11 // the check at the size of a 9 pt bold symbol
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: label
            font: HalvoType.font(11, HalvoType.Medium)
            color: pill.tone
            anchors.verticalCenter: parent.verticalCenter
            Accessible.ignored: true
        }
    }
}
