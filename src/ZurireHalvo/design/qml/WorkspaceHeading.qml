import QtQuick
import QtQuick.Controls.Basic
import Halvo.Design

// A workspace page's heading: section line, title (left out while the shell hosts it) and
// subtitle beside a wrapping row of actions (the children), stacked when the title would be
// narrower than 160.
HalvoHeaderLayout {
    id: heading
    property string section
    property string title
    property string subtitle
    property int subtitleLines: 0
    property bool shellTitleHosted: HalvoEnv.shellTitleHosted
    default property alias actions: wrap.data

    gap: 16
    minimumTitle: 160

    Column {
        id: titleColumn
        spacing: 8
        Text {
            visible: heading.section.length > 0
            width: parent.width
            text: heading.section
            font: HalvoType.caption
            color: HalvoPalette.muted
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            HoverHandler { id: sectionHover }
            ToolTip.visible: sectionHover.hovered
            ToolTip.text: heading.section
        }
        // At most two lines, the last ending in "…" when the title is longer; selectable.
        TextEdit {
            objectName: "workspace-title"
            visible: !heading.shellTitleHosted
            width: parent.width
            text: visible ? HalvoType.elideToLines(heading.title, font, width, 2) : ""
            readOnly: true
            selectByMouse: true
            font: HalvoType.font(24, HalvoType.Semibold)
            color: HalvoPalette.ink
            selectionColor: HalvoPalette.selected
            selectedTextColor: HalvoPalette.ink
            wrapMode: TextEdit.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: heading.title
            // Hidden while the window's header shows the title: read there only.
            Accessible.ignored: !visible
            HoverHandler { id: titleHover }
            ToolTip.visible: titleHover.hovered
            ToolTip.text: heading.title
        }
        Text {
            visible: heading.subtitle.length > 0
            width: parent.width
            text: heading.subtitle
            font: HalvoType.label
            color: HalvoPalette.muted
            wrapMode: Text.Wrap
            maximumLineCount: heading.subtitleLines > 0 ? heading.subtitleLines : 100000
            elide: Text.ElideRight
            HoverHandler { id: subtitleHover }
            ToolTip.visible: subtitleHover.hovered
            ToolTip.text: heading.subtitle
        }
    }
    HalvoActionWrap {
        id: wrap
        gap: 12
    }
}
