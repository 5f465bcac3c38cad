import QtQuick
import Halvo.Design
import Halvo.Pages

// The act page: heading, progress band and the board of shots as a list of rows or a grid of
// tiles, one board per mode.
Item {
    id: actPage
    required property var shell
    property string routeKey
    // Drags inside the window only (tests); the desktop-wide drag otherwise.
    property bool internalDrag: false
    readonly property int mode: boardMode
    property int boardMode: shell.pageMemory.pageChoice("shot-board-mode")
    readonly property string language: actModel.english ? "en" : "zh"
    readonly property var storyboardTexts: ShotKit.storyboardTexts(language)
    readonly property var texts: actModel.texts

    objectName: "page-act"
    // The project scope: inputs follow whether this account may edit the project.
    HalvoEnv.projectEditable: shell.status.projectEditable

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

    Loader {
        anchors.fill: parent
        active: !actModel.missing
        sourceComponent: actPage.mode === 0 ? listBoard : gridBoard
    }

    Component {
        id: listBoard
        ActBoard {
            id: board
            page: actPage
            act: actModel
            scrollScope: "list"
            spacing: 16
            model: actModel.shots
            delegate: ActShotRow {
                required property int index
                x: board.frameX
                width: board.frameWidth
                shot: actModel.cardRevision >= 0 ? actModel.card(index) : null
                act: actModel
                page: actPage
            }
        }
    }

    Component {
        id: gridBoard
        ActBoard {
            id: board
            readonly property int columns: PageKit.tileColumns(frameWidth, 270, 20)
            readonly property real tileWidth: Math.max(0, (frameWidth - 20 * (columns - 1)) / columns)
            page: actPage
            act: actModel
            scrollScope: "grid"
            spacing: 20
            model: BoardTileRows { count: actModel.shots.count; columns: board.columns }
            delegate: Row {
                id: tileRow
                required property int index
                x: board.frameX
                spacing: 20
                // The cards of a row share its height: that of its tallest card.
                readonly property real rowHeight: {
                    let tallest = 0
                    for (let i = 0; i < tiles.count; ++i) {
                        const tile = tiles.itemAt(i)
                        if (tile && tile.visible)
                            tallest = Math.max(tallest, tile.implicitHeight)
                    }
                    return tallest
                }
                // One slot per column; a reused row shows the shots of its new index.
                Repeater {
                    id: tiles
                    model: board.columns
                    ActShotTile {
                        required property int index
                        readonly property int shotIndex: tileRow.index * board.columns + index
                        visible: shotIndex < actModel.shots.count
                        width: board.tileWidth
                        height: tileRow.rowHeight
                        shot: actModel.cardRevision >= 0 ? actModel.card(shotIndex) : null
                        act: actModel
                        page: actPage
                    }
                }
            }
        }
    }

    function setMode(value) {
        boardMode = value
        shell.pageMemory.setPageChoice("shot-board-mode", value)
    }
}
