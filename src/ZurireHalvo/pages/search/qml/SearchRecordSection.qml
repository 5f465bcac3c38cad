import QtQuick
import QtQuick.Controls
import Halvo.Design
import Halvo.Pages

// A section of project or act results: its title with the count, then one row per record.
Column {
    id: section
    property string title
    property string trailing
    property string icon
    property var rows
    required property var page
    spacing: 8

    SectionLabel {
        width: parent.width
        title: section.title
        trailing: section.trailing
    }
    Repeater {
        model: section.visible ? section.rows : null
        HalvoRowButtonStyle {
            id: row
            required property var model
            objectName: "search-row-" + model.id
            width: section.width
            Accessible.name: model.title + ", " + model.subtitle
            onClicked: section.page.open(model.route)
            background: Rectangle { radius: 24; color: row.hovered ? HalvoPalette.hover : HalvoPalette.card }
            contentItem: Item {
                implicitHeight: rowLine.implicitHeight + 32
                Row {
                    id: rowLine
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 13
                    HalvoSymbol { name: section.icon; color: HalvoPalette.muted; size: 22 }
                    Column {
                        width: parent.width - 22 - 13 - 30
                        spacing: 5
                        Text {
                            width: parent.width
                            text: row.model.title
                            font: HalvoType.emphasis
                            HoverHandler { id: titleHover }
                            ToolTip.visible: titleHover.hovered && ToolTip.text.length > 0
                            ToolTip.text: row.model.title
                            color: HalvoPalette.ink
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                        Text {
                            width: parent.width
                            text: row.model.subtitle
                            font: HalvoType.label
                            HoverHandler { id: subtitleHover }
                            ToolTip.visible: subtitleHover.hovered && ToolTip.text.length > 0
                            ToolTip.text: row.model.subtitle
                            color: HalvoPalette.muted
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                    }
                    HalvoSymbol { name: "arrow.up.right"; color: HalvoPalette.muted; size: 14 }
                }
            }
        }
    }
}
