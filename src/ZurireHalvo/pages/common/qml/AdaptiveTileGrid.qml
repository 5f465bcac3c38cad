import QtQuick
import Halvo.Pages

// Tiles of unequal height in rows: as many columns of at least `minimumTileWidth` as fit, `gap`
// apart; each row is as tall as its tallest tile. Rows are built lazily (a ListView), so a
// long grid costs only what is on screen. `tile` is a Component given `index` (the item's
// position in `count`) and `tileWidth`; `count` is the number of tiles.
//     AdaptiveTileGrid { count: model.count; minimumTileWidth: 220; tile: Component { ... } }
ListView {
    id: grid
    property int count: 0
    property real minimumTileWidth: 200
    property real gap: 16
    property Component tile
    readonly property int columns: PageKit.tileColumns(width, minimumTileWidth, gap)
    readonly property real tileWidth: Math.max(0, (width - gap * (columns - 1)) / columns)

    spacing: gap
    boundsBehavior: Flickable.StopAtBounds
    model: PageKit.tileRows(count, columns)
    delegate: Row {
        id: row
        required property var modelData
        spacing: grid.gap
        Repeater {
            model: row.modelData
            delegate: Loader {
                required property int modelData
                width: grid.tileWidth
                sourceComponent: grid.tile
                property int index: modelData
                property real tileWidth: grid.tileWidth
            }
        }
    }
}
