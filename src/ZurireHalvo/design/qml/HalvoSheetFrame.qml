import QtQuick
import QtQuick.Window
import Halvo.Design

// The root of a sheet's content: the requested size, reduced to the presenting window's content
// area (else the screen's available area) less 40 each way; taken once, when first built. The
// sheet around it keeps the keyboard while open (SheetFocus) and is named by its first text.
Item {
    id: frame
    property real requestedWidth: 540
    property real requestedHeight: 560
    // The window content area to fit into; by default the window this sheet is shown in.
    property size windowContent: Qt.size(0, 0)
    default property alias content: holder.data
    property size size: Qt.size(0, 0)

    width: size.width
    height: size.height
    implicitWidth: size.width
    implicitHeight: size.height

    Component.onCompleted: {
        let area = windowContent
        if (area.width <= 0 && Window.window)
            area = Qt.size(Window.window.width, Window.window.height)
        const screen = Qt.size(Screen.desktopAvailableWidth, Screen.desktopAvailableHeight)
        size = HalvoGeometry.sheetSize(Qt.size(requestedWidth, requestedHeight), area, screen)
    }

    SheetFocus {}

    Item {
        id: holder
        anchors.centerIn: parent
        width: frame.width
        height: frame.height
    }
}
