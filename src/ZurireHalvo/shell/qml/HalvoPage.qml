import QtQuick
import QtQuick.Controls.Basic
import Halvo.Design
import Halvo.Shell

// A workspace page's scroll view: its content at most 1120 wide at the leading edge, 24 padding on
// every side, the padded column centred in the full width. The scroll position is remembered per
// page (and under `memoryKey` when set) and restored when the page is built again. `title`
// names the page's scroll bar for assistive technology ("页面" / "Page" when empty).
Flickable {
    id: page
    property string memoryKey
    property string title
    default property alias content: body.data
    readonly property real bodyWidth: body.width

    contentWidth: width
    contentHeight: holder.height
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {
        Accessible.name: page.title.length > 0 ? page.title : HalvoEnv.language === "en" ? "Page" : "页面"
    }

    Item {
        id: holder
        width: page.width
        height: body.childrenRect.height + 48

        PageScrollMemory {
            objectName: "page-scroll-memory"
            anchors.fill: parent
            scope: page.memoryKey
        }
        Item {
            id: body
            x: 24 + Math.max(0, (page.width - 48 - 1120) / 2)
            y: 24
            width: Math.max(0, Math.min(1120, page.width - 48))
            height: childrenRect.height
        }
    }
}
