import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// Freehand drawing over the storyboard of the shot of `routeKey`, opened detached from its page
// (PageServices.openDetached) so that it outlives a page whose shot goes meanwhile. The sheet
// keeps its own strokes and stroke undo (Ctrl+Z, only while it is open) until Save stores them:
// saved, it closes; when the shot is gone it stays open and says so; when the store kept the
// drawing aside, the store says why. Esc cancels, Return saves.
Popup {
    id: sheet
    property string routeKey
    readonly property string language: target.language
    readonly property var texts: ShotKit.storyboardTexts(language)
    readonly property alias drawing: drawing
    property string message

    objectName: "drawing-sheet"
    anchors.centerIn: parent
    modal: true
    padding: 24
    closePolicy: Popup.NoAutoClose
    onAboutToShow: { drawing.load(target.strokes); message = "" }
    background: Rectangle { color: HalvoPalette.canvas; radius: 12; border.color: HalvoPalette.rule }

    function save() {
        const status = target.saveDrawing(drawing.committed)
        if (status === "saved")
            sheet.close()
        else if (status === "missing")
            sheet.message = target.texts.shotGone
    }

    ShotPageModel { id: target; store: PageServices.store; routeKey: sheet.routeKey }
    DrawingSheetModel { id: drawing }

    contentItem: HalvoSheetFrame {
        requestedWidth: 760 - 48
        requestedHeight: 560 - 48
        ColumnLayout {
            anchors.fill: parent
            spacing: 18
            RowLayout {
                Layout.fillWidth: true
                Text {
                    Layout.fillWidth: true
                    text: sheet.texts.drawTitle
                    font: HalvoType.font(20, HalvoType.Bold)
                    color: HalvoPalette.ink
                    elide: Text.ElideRight
                }
                HalvoQuietButtonStyle {
                    objectName: "drawing-undo"
                    text: sheet.texts.undoStroke
                    enabled: drawing.canUndo
                    onClicked: drawing.undo()
                }
                HalvoQuietButtonStyle {
                    objectName: "drawing-clear"
                    text: sheet.texts.clear
                    enabled: drawing.canClear
                    onClicked: drawing.clear()
                }
            }
            Item {
                id: space
                Layout.fillWidth: true
                Layout.fillHeight: true
                StoryboardImage {
                    id: canvas
                    objectName: "drawing-canvas"
                    width: Math.min(space.width, space.height * 16 / 9)
                    height: width * 9 / 16
                    anchors.centerIn: parent
                    imageKey: target.imageKey
                    strokes: drawing.shown
                    MouseArea {
                        anchors.fill: parent
                        preventStealing: true
                        onPressed: function (e) { drawing.addPoint(e.x, e.y, width, height) }
                        onPositionChanged: function (e) { if (pressed) drawing.addPoint(e.x, e.y, width, height) }
                        onReleased: drawing.endStroke()
                        onCanceled: drawing.endStroke()
                    }
                }
            }
            Text {
                objectName: "drawing-message"
                visible: sheet.message.length > 0
                Layout.fillWidth: true
                text: sheet.message
                font: HalvoType.label
                color: HalvoPalette.danger
                wrapMode: Text.Wrap
            }
            RowLayout {
                Layout.fillWidth: true
                HalvoQuietButtonStyle {
                    objectName: "drawing-cancel"
                    text: sheet.texts.cancel
                    onClicked: sheet.close()
                }
                Item { Layout.fillWidth: true }
                HalvoPrimaryButtonStyle {
                    objectName: "drawing-save"
                    text: sheet.texts.save
                    onClicked: sheet.save()
                }
            }
        }
    }
    Shortcut {
        sequences: [StandardKey.Undo]
        enabled: sheet.opened
        onActivated: drawing.undo()
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: sheet.opened
        onActivated: sheet.save()
    }
    Shortcut {
        sequence: "Escape"
        enabled: sheet.opened
        onActivated: sheet.close()
    }
}
