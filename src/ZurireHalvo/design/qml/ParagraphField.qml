import QtQuick
import Halvo.Design

// A titled, fixed-height well around the paragraph editor; the border thickens to 2 pt ink
// while the editor has focus.
Column {
    id: field
    property string title
    property string text
    property real editorHeight: 120
    readonly property bool focused: editor.focused
    readonly property alias editor: editor
    signal textEdited(string text)

    spacing: 10

    Text {
        width: parent.width
        text: field.title
        font: HalvoType.font(14, HalvoType.Semibold)
        color: HalvoPalette.ink
        wrapMode: Text.Wrap
    }
    Rectangle {
        objectName: "paragraph-well"
        width: parent.width
        height: field.editorHeight
        radius: 12
        color: HalvoPalette.canvas
        Accessible.name: field.title

        ParagraphEditor {
            id: editor
            anchors.fill: parent
            anchors.margins: 2
            title: field.title
            text: field.text
            onTextEdited: function (text) { field.textEdited(text) }
        }
        Rectangle {
            objectName: "paragraph-border"
            anchors.fill: parent
            radius: 12
            color: "transparent"
            border.width: editor.focused ? 2 : 1
            border.color: editor.focused ? HalvoPalette.ink : HalvoPalette.controlLine
            Behavior on border.color {
                enabled: !HalvoMotion.reduced
                ColorAnimation { duration: HalvoMotion.feedback.duration; easing.type: Easing.Bezier; easing.bezierCurve: HalvoMotion.feedback.bezier }
            }
        }
    }
}
