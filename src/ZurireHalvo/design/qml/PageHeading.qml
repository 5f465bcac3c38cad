import QtQuick
import QtQuick.Controls.Basic
import Halvo.Design

// Eyebrow, title and subtitle of a page. Line limits of 0 mean no limit; empty eyebrow and
// subtitle are left out. Each line shows its whole text as a tooltip on hover.
Column {
    id: heading
    property string eyebrow
    property string title
    property string subtitle
    property int titleLines: 0
    property int subtitleLines: 0

    spacing: 8
    Accessible.role: Accessible.Heading
    Accessible.name: [eyebrow, title, subtitle].filter(function (s) { return s.length > 0 }).join(", ")

    Text {
        id: eyebrowText
        visible: heading.eyebrow.length > 0
        width: parent.width
        text: heading.eyebrow
        font: HalvoType.font(12, HalvoType.Medium)
        color: HalvoPalette.muted
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        Accessible.ignored: true
        HoverHandler { id: eyebrowHover }
        ToolTip.visible: eyebrowHover.hovered
        ToolTip.text: heading.eyebrow
    }
    TextEdit {
        id: titleText
        objectName: visible ? "page-title" : ""
        width: parent.width
        text: heading.title
        readOnly: true
        selectByMouse: true
        font.family: HalvoType.title.family
        font.pixelSize: HalvoType.title.pixelSize
        font.weight: HalvoType.title.weight
        font.letterSpacing: -0.5
        color: HalvoPalette.ink
        selectionColor: HalvoPalette.selected
        selectedTextColor: HalvoPalette.ink
        wrapMode: TextEdit.Wrap
        Accessible.ignored: true
        visible: !clipped.visible
    }
    // With a line limit the title shows the lines that fit, the last one ending in "…", and
    // stays selectable.
    TextEdit {
        id: clipped
        objectName: visible ? "page-title" : ""
        visible: heading.titleLines > 0
        width: parent.width
        text: visible ? HalvoType.elideToLines(heading.title, font, width, heading.titleLines) : ""
        readOnly: true
        selectByMouse: true
        font.family: HalvoType.title.family
        font.pixelSize: HalvoType.title.pixelSize
        font.weight: HalvoType.title.weight
        font.letterSpacing: -0.5
        color: HalvoPalette.ink
        selectionColor: HalvoPalette.selected
        selectedTextColor: HalvoPalette.ink
        wrapMode: TextEdit.Wrap
        Accessible.ignored: true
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
        Accessible.ignored: true
        HoverHandler { id: subtitleHover }
        ToolTip.visible: subtitleHover.hovered
        ToolTip.text: heading.subtitle
    }
}
