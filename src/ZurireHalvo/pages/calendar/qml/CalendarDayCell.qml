import QtQuick
import Halvo.Design

// One day of the month grid: its number (a dot for today) and the shot and call-sheet marks.
HalvoInlineButtonStyle {
    id: cell
    required property var page
    required property int index
    required property string dayNumber
    required property int shots
    required property int sheets
    required property bool selected
    required property bool inMonth
    required property bool today
    required property bool busy
    required property string accessibleName
    readonly property color fore: selected ? HalvoPalette.card : HalvoPalette.ink
    // an arrow key: the day before or after (±1), the week before or after (±7)
    signal stepped(int step)

    objectName: "calendar-day-" + index
    height: 48
    opacity: inMonth ? 1 : 0.5
    Accessible.name: accessibleName
    Accessible.selected: selected
    onClicked: page.pickDay(index)
    Keys.onLeftPressed: stepped(-1)
    Keys.onRightPressed: stepped(1)
    Keys.onUpPressed: stepped(-7)
    Keys.onDownPressed: stepped(7)

    background: Rectangle {
        radius: 7
        color: cell.selected ? HalvoPalette.ink
                             : cell.busy ? Qt.rgba(HalvoPalette.tint.r, HalvoPalette.tint.g, HalvoPalette.tint.b, 0.6) : "transparent"
        border.width: cell.today && !cell.selected ? 1 : 0
        border.color: HalvoPalette.link
        Behavior on color { enabled: !HalvoMotion.reduced; ColorAnimation { duration: HalvoMotion.selection.duration } }
    }
    contentItem: Item {
        Column {
            anchors.centerIn: parent
            spacing: 5
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 4
                Text {
                    text: cell.dayNumber
                    font: HalvoType.font(16, cell.selected || cell.today ? HalvoType.Semibold : HalvoType.Regular)
                    color: cell.fore
                }
                Rectangle {
                    visible: cell.today
                    anchors.verticalCenter: parent.verticalCenter
                    width: 4; height: 4; radius: 2
                    color: cell.selected ? HalvoPalette.card : HalvoPalette.link
                }
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 5
                Rectangle {
                    width: 5; height: 5; radius: 2.5
                    color: cell.shots === 0 ? "transparent" : cell.selected ? HalvoPalette.card : HalvoPalette.completed
                }
                Rectangle {
                    width: 5; height: 5; radius: 1
                    color: cell.sheets === 0 ? "transparent" : cell.selected ? HalvoPalette.card : HalvoPalette.link
                }
            }
        }
    }
}
