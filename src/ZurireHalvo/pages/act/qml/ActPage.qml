import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design
import Halvo.Shell
import Halvo.Pages

// The act page: heading, progress band and the board of shots as a list of rows or a grid of
// tiles. The page is one lazily built list: only the rows near the view exist.
Item {
    id: actPage
    required property var shell
    property string routeKey
    // Drags inside the window only (tests); the desktop-wide drag otherwise.
    property bool internalDrag: false
    readonly property int mode: boardMode
    property int boardMode: shell.pageChoice("shot-board-mode")
    readonly property string language: actModel.english ? "en" : "zh"
    readonly property var storyboardTexts: ShotKit.storyboardTexts(language)

    objectName: "page-act"
    // The project scope: inputs follow whether this account may edit the project.
    HalvoEnv.projectEditable: shell.projectEditable

    ActPageModel {
        id: actModel
        store: PageServices.store
        routeKey: actPage.routeKey
        onNavigate: (route) => actPage.shell.go(route)
    }

    Loader {
        anchors.fill: parent
        active: actModel.missing
        sourceComponent: MissingView { shell: actPage.shell }
    }

    ListView {
        id: board
        objectName: "act-board"
        visible: !actModel.missing
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        readonly property real frameWidth: Math.max(0, Math.min(1120, width - 48))
        readonly property real frameX: 24 + Math.max(0, (width - 48 - 1120) / 2)
        readonly property int columns: PageKit.tileColumns(frameWidth, 270, 20)
        readonly property real tileWidth: Math.max(0, (frameWidth - 20 * (columns - 1)) / columns)
        spacing: actPage.mode === 0 ? 16 : 20
        // No rows kept beyond the view: reused rows cost little to show, while every row kept
        // ahead is walked by the renderer in every frame.
        cacheBuffer: 0
        currentIndex: -1
        // Rows leaving the view are kept and handed the next shots, instead of built anew.
        reuseItems: true
        model: actPage.mode === 0 ? actModel.shots : Math.ceil(actModel.shots.count / columns)
        header: ActHeader { width: board.width; frameX: board.frameX; frameWidth: board.frameWidth; model: actModel; page: actPage }
        footer: ActFooter { width: board.width; frameX: board.frameX; frameWidth: board.frameWidth; model: actModel; page: actPage }
        delegate: actPage.mode === 0 ? rowDelegate : tileRowDelegate
    }

    Component {
        id: rowDelegate
        ActShotRow {
            required property var model
            x: board.frameX
            width: board.frameWidth
            shot: model
            act: actModel
            page: actPage
        }
    }

    Component {
        id: tileRowDelegate
        Row {
            id: tileRow
            required property int index
            x: board.frameX
            spacing: 20
            // One slot per column; a reused row shows the shots of its new index.
            Repeater {
                model: board.columns
                ActShotTile {
                    required property int index
                    readonly property int shotIndex: tileRow.index * board.columns + index
                    visible: shotIndex < actModel.shots.count
                    width: board.tileWidth
                    shot: visible && actModel.shots.revision >= 0 ? actModel.shots.get(shotIndex) : ({})
                    act: actModel
                    page: actPage
                }
            }
        }
    }

    function setMode(value) {
        boardMode = value
        shell.setPageChoice("shot-board-mode", value)
    }
}
