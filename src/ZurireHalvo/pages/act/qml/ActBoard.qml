import QtQuick
import QtQuick.Controls.Basic
import Halvo.Pages
import Halvo.Design

// The scrolled act page in one board mode: the heading and band above, the shots as rows or
// rows of tiles, the footer below. Only the rows near the view exist. A board keeps its model
// and delegate for its whole life (the page builds another board for the other mode): the
// reused rows never meet a model of another kind.
ListView {
    id: board
    required property var page
    required property var act
    // The page memory's name for this board's scroll position.
    required property string scrollScope
    readonly property real frameWidth: Math.max(0, Math.min(1120, width - 48))
    readonly property real frameX: 24 + Math.max(0, (width - 48 - 1120) / 2)
    // Held while the board shows its top: a heading that grows keeps it there.
    property bool showsTop: true

    objectName: "act-board"
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { Accessible.name: board.act ? board.act.title : "" }
    // No rows kept beyond the view: reused rows cost little to show, while every row kept
    // ahead is walked by the renderer in every frame.
    cacheBuffer: 0
    currentIndex: -1
    // Rows leaving the view are kept and handed the next shots, instead of built anew.
    reuseItems: true
    header: ActHeader {
        width: board.width
        frameX: board.frameX
        frameWidth: board.frameWidth
        model: board.act
        page: board.page
        scrollScope: board.scrollScope
    }
    // Tab goes through the shots as they are drawn, also after a move
    DrawnOrder { view: board }
    footer: ActFooter { width: board.width; frameX: board.frameX; frameWidth: board.frameWidth; model: board.act; page: board.page }

    onContentYChanged: showsTop = contentY <= originY + 0.5
    onOriginYChanged: if (showsTop) Qt.callLater(board.keepTop)
    function keepTop() {
        if (showsTop && !moving)
            contentY = originY
    }
}
