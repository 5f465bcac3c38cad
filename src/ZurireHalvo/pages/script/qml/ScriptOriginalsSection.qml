import QtQuick
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The kept source files: heading, explanation, one row per file with its view and export
// buttons (usable on read-only projects too), and a note when there are none.
ColumnLayout {
    id: section
    required property var model
    required property var texts
    spacing: 12

    Text { text: section.texts.originalsTitle; font: HalvoType.emphasis; color: HalvoPalette.ink }
    Text {
        Layout.fillWidth: true
        text: section.texts.originalsNote
        font: HalvoType.caption
        color: HalvoPalette.muted
        wrapMode: Text.Wrap
    }
    Repeater {
        model: section.model.rows
        delegate: ColumnLayout {
            id: row
            required property string id
            required property string name
            Layout.fillWidth: true
            Layout.topMargin: 6
            Layout.bottomMargin: 6
            spacing: 6
            Text {
                Layout.fillWidth: true
                text: row.name
                font: HalvoType.emphasis
                color: HalvoPalette.ink
                wrapMode: Text.WrapAnywhere
            }
            Row {
                spacing: 8
                ScriptQuietButtonStyle {
                    objectName: "script-view-" + row.id
                    text: section.texts.viewOriginal
                    onClicked: section.model.open(row.id)
                }
                ScriptQuietButtonStyle {
                    objectName: "script-export-" + row.id
                    text: section.texts.exportOriginal
                    onClicked: section.model.exportOriginal(row.id)
                }
            }
        }
    }
    Text {
        objectName: "script-no-originals"
        visible: section.model.empty
        text: section.texts.noOriginals
        font: HalvoType.label
        color: HalvoPalette.muted
    }
}
