import QtQuick
import Halvo.Pages

// Makes its parent a drag source and a drop target of shots: the drag carries the shot's id
// as plain text; a drop hands the first text to the act, which refuses anything but another
// shot of this act. The id is read from the card when needed: a text property of its own
// would be a script string made anew for every shot a reused tile shows. No highlight while a
// drag hovers. `internal` keeps the drag inside the window (tests drive it with the mouse);
// otherwise it is the desktop's drag.
Item {
    id: area
    property ShotCard shot
    property var act
    property bool internal: false
    anchors.fill: parent

    Item {
        id: token
        readonly property ShotCard dragShot: area.shot
        x: dragHandler.active ? dragHandler.centroid.position.x : 0
        y: dragHandler.active ? dragHandler.centroid.position.y : 0
        width: 1
        height: 1
        Drag.dragType: area.internal ? Drag.Internal : Drag.Automatic
        Drag.supportedActions: Qt.MoveAction
    }
    DragHandler {
        id: dragHandler
        target: null
        // The board's scrolling must not take a shot drag over once it started.
        grabPermissions: PointerHandler.CanTakeOverFromAnything
        onActiveChanged: {
            if (active) {
                // Set when the drag starts: a binding would build it for every shot shown.
                token.Drag.mimeData = { "text/plain": area.shot.id }
                token.Drag.active = true
                return
            }
            if (area.internal)
                token.Drag.drop()
            token.Drag.active = false
        }
    }
    DropArea {
        objectName: "shot-drop-" + area.shot.id
        anchors.fill: parent
        onDropped: (drop) => {
            const text = drop.hasText ? drop.text
                       : (drop.source && drop.source.dragShot ? drop.source.dragShot.id : "")
            if (area.act.drop(text, area.shot.id))
                drop.accept(Qt.MoveAction)
        }
    }
}
