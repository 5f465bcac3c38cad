import QtQuick
import Halvo.Design

// One line of text whose digits all take the width of the widest digit of its font, so counts
// and figures keep their width as they change (what the font's tabular figures would do; Qt 6.4
// cannot switch font features on). Given less width than it needs, it elides like a text.
Item {
    id: figures
    property string text
    property font font: HalvoType.body
    property color color: HalvoPalette.ink
    readonly property var parts: HalvoType.figurePieces(text)
    readonly property real digitWidth: {
        let widest = 0
        for (let d = 0; d < 10; ++d)
            widest = Math.max(widest, metrics.advanceWidth(String(d)))
        return widest
    }
    readonly property bool fits: implicitWidth <= width + 0.5

    // The drawn pieces, in order.
    function pieces() {
        let items = []
        for (let i = 0; i < row.children.length; ++i)
            if (row.children[i] !== repeater)
                items.push(row.children[i])
        return items
    }

    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(row.childrenRect.y + row.childrenRect.height, metrics.height)
    baselineOffset: row.ascent
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    Accessible.ignored: !visible

    FontMetrics { id: metrics; font: figures.font }

    Row {
        id: row
        visible: figures.fits
        readonly property real ascent: {
            let deepest = metrics.ascent
            for (let i = 0; i < children.length; ++i)
                if (children[i] !== repeater)
                    deepest = Math.max(deepest, children[i].baselineOffset)
            return deepest
        }
        Repeater {
            id: repeater
            model: figures.parts
            Text {
                required property string modelData
                readonly property bool digit: modelData.length === 1 && modelData >= "0" && modelData <= "9"
                width: digit ? figures.digitWidth : implicitWidth
                y: row.ascent - baselineOffset
                horizontalAlignment: Text.AlignHCenter
                text: modelData
                font: figures.font
                color: figures.color
                Accessible.ignored: true
            }
        }
    }
    Text {
        visible: !figures.fits
        width: figures.width
        text: figures.text
        font: figures.font
        color: figures.color
        elide: Text.ElideRight
        Accessible.ignored: true
    }
}
