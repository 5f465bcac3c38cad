import QtQuick
import Halvo.Design
import Halvo.Pages

// Person tiles in as many columns of at least 200 as fit, 18 between rows.
Flow {
    id: grid
    property var people: []
    readonly property int columns: PageKit.tileColumns(width, 200, 16)
    spacing: 16
    Repeater {
        model: grid.people
        HalvoPersonSummary {
            required property var modelData
            width: (grid.width - 16 * (grid.columns - 1)) / grid.columns
            role: modelData.role
            name: modelData.name
            contact: modelData.contact
        }
    }
}
