import QtQuick
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// One shot of the sequence list: its storyboard frame and code, the title button with the
// description, the facts and the controls line.
Rectangle {
    id: row
    // Its empty texts do not redraw on every scroll step
    Component.onCompleted: QuietTexts.quiet(row)
    property ShotCard shot
    property var act
    property var page
    objectName: "shot-row-" + shot.id
    implicitHeight: content.implicitHeight + 40
    radius: 24
    color: HalvoPalette.card
    border.color: HalvoPalette.rule
    border.width: 1

    ShotDragArea { shot: row.shot; act: row.act; internal: row.page.internalDrag }

    RowLayout {
        id: content
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 20
        ColumnLayout {
            spacing: 8
            Layout.alignment: Qt.AlignTop
            ShotFrame { shot: row.shot; page: row.page; Layout.preferredWidth: 170; Layout.preferredHeight: 108 }
            Text {
                text: row.shot.code
                Accessible.name: row.shot.spokenCode
                textFormat: Text.PlainText
                font: HalvoType.label
                color: HalvoPalette.link
                Layout.alignment: Qt.AlignHCenter
            }
        }
        ColumnLayout {
            spacing: 12
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            HalvoRowButtonStyle {
                objectName: "shot-open-" + row.shot.id
                Layout.fillWidth: true
                Accessible.name: row.shot.title
                Accessible.description: row.shot.description
                onClicked: row.act.open(row.shot.id)
                contentItem: Column {
                    spacing: 8
                    padding: 4
                    Text {
                        width: parent.width - 8
                        text: row.shot.title
                        textFormat: Text.PlainText
                        font: HalvoType.emphasis
                        color: HalvoPalette.ink
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                    Text {
                        width: parent.width - 8
                        text: row.shot.description
                        textFormat: Text.PlainText
                        font: HalvoType.label
                        color: HalvoPalette.muted
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                }
            }
            ShotMetadata { shot: row.shot }
            ShotControls { shot: row.shot; act: row.act; page: row.page; Layout.fillWidth: true }
        }
    }
}
