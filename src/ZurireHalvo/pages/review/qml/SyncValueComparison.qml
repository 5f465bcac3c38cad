import QtQuick
import Halvo.Design
import Halvo.Pages

// One value's display lines, those that differ from the other value tinted and marked
// (red "−" for lines to be replaced, green "+" for lines to be used), under its title and note.
Rectangle {
    id: comparison
    required property var box
    height: column.implicitHeight + 24
    radius: 10
    color: HalvoPalette.card
    border.width: 1
    border.color: HalvoPalette.rule

    Column {
        id: column
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 8
        Text { text: comparison.box.title; font: HalvoType.emphasis; color: HalvoPalette.ink; width: parent.width; wrapMode: Text.Wrap }
        Text {
            objectName: "sync-comparison-same"
            visible: comparison.box.note === "same"
            text: comparison.box.noteText
            font: HalvoType.caption
            color: HalvoPalette.muted
        }
        HalvoExpandableGroup {
            visible: comparison.box.note === "raw"
            width: parent.width
            label: comparison.box.noteText
            identity: "expand-" + comparison.box.noteText
            TextEdit { width: parent.width; text: comparison.box.rawJson; font.family: "monospace"; color: HalvoPalette.ink; readOnly: true; selectByMouse: true; wrapMode: TextEdit.WrapAnywhere }
        }
        Repeater {
            model: comparison.box.rows
            Rectangle {
                id: line
                required property var modelData
                required property int index
                objectName: "sync-line-" + index
                readonly property string marker: modelData.marker
                width: column.width
                height: lineRow.implicitHeight + 8
                color: !modelData.changed ? "transparent"
                     : comparison.box.removed ? Qt.rgba(HalvoPalette.danger.r, HalvoPalette.danger.g, HalvoPalette.danger.b, 0.13)
                                              : Qt.rgba(HalvoPalette.completed.r, HalvoPalette.completed.g, HalvoPalette.completed.b, 0.13)
                Row {
                    id: lineRow
                    x: 4
                    y: 4
                    width: parent.width - 8
                    spacing: 7
                    Text { text: line.modelData.marker; font.family: "monospace"; font.pointSize: HalvoType.body.pointSize; color: HalvoPalette.ink }
                    TextEdit { width: parent.width - 20; text: line.modelData.text; font: HalvoType.body; color: HalvoPalette.ink; readOnly: true; selectByMouse: true; wrapMode: TextEdit.Wrap }
                }
            }
        }
    }
}
