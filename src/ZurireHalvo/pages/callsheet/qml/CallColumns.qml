import QtQuick
import Halvo.Pages

// Two equal columns when two minimum widths and the 16 gap fit, else one; each row as tall as
// its tallest child. Children read `columnWidth` for their width.
Grid {
    id: grid
    property real minimum: 270
    readonly property var layout: CallSheetLayout.columns(width, minimum)
    readonly property real columnWidth: layout.width

    columns: layout.count
    columnSpacing: 16
    rowSpacing: 16
}
