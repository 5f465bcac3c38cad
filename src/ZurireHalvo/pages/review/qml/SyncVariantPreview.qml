import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The preview of one version in its record: the field compared line by line (or the two
// drawings), the record image, the drawing this version leaves and the record's fields with the
// substituted one tinted. Saves nothing; "Close preview" (or Esc) closes it.
Popup {
    id: sheet
    property var preview: null
    readonly property var d: preview || ({})

    objectName: "sync-preview-sheet"
    parent: Overlay.overlay
    z: 1 // opened over the review sheet, whose item joins the overlay after this one's
    anchors.centerIn: parent
    modal: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    background: Rectangle { color: HalvoPalette.canvas; radius: 12; border.color: HalvoPalette.rule }

    contentItem: HalvoSheetFrame {
        requestedWidth: 760
        requestedHeight: 640
        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 20
                Text {
                    Layout.fillWidth: true
                    text: sheet.d.title || ""
                    font: HalvoType.font(20, HalvoType.Bold)
                    color: HalvoPalette.ink
                }
                HalvoPrimaryButtonStyle {
                    objectName: "sync-preview-close"
                    text: sheet.d.close || ""
                    Accessible.name: text
                    onClicked: sheet.close()
                }
            }
            Flickable {
                id: scroller
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentHeight: body.implicitHeight + 40
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { Accessible.name: sheet.d.title || "" }
                Column {
                    id: body
                    x: 20
                    y: 20
                    width: scroller.width - 40
                    spacing: 18
                    TextEdit { width: parent.width; text: sheet.d.context || ""; font: HalvoType.emphasis; color: HalvoPalette.ink; readOnly: true; selectByMouse: true; wrapMode: TextEdit.Wrap }
                    Text { width: parent.width; text: sheet.d.fieldName || ""; font: HalvoType.body; color: HalvoPalette.ink; wrapMode: Text.Wrap }
                    Text { width: parent.width; text: sheet.d.note || ""; font: HalvoType.caption; color: HalvoPalette.muted; wrapMode: Text.Wrap }
                    Text {
                        objectName: "sync-preview-deletion"
                        visible: (sheet.d.deletionNotice || "").length > 0
                        width: parent.width
                        text: sheet.d.deletionNotice || ""
                        font: HalvoType.body
                        color: HalvoPalette.danger
                        wrapMode: Text.Wrap
                    }
                    Repeater {
                        model: sheet.d.drawings || []
                        SyncDrawingPreview { required property var modelData; width: body.width; drawing: modelData }
                    }
                    Repeater {
                        model: sheet.d.comparisons || []
                        SyncValueComparison { required property var modelData; required property int index; objectName: "sync-comparison-" + index; width: body.width; box: modelData }
                    }
                    Image {
                        objectName: "sync-preview-image"
                        visible: status === Image.Ready
                        source: sheet.d.image || ""
                        width: Math.min(parent.width, sourceSize.width)
                        height: Math.min(260, width * sourceSize.height / Math.max(1, sourceSize.width))
                        fillMode: Image.PreserveAspectFit
                        horizontalAlignment: Image.AlignLeft
                        cache: false
                    }
                    Rectangle {
                        objectName: "sync-preview-drawing"
                        visible: sheet.d.hasDrawing || false
                        width: parent.width
                        height: 220
                        color: HalvoPalette.canvas
                        border.width: 1
                        border.color: Qt.rgba(HalvoPalette.muted.r, HalvoPalette.muted.g, HalvoPalette.muted.b, 0.3)
                        Accessible.name: sheet.d.drawingLabel || ""
                        Accessible.ignored: !visible
                        StrokeCanvas { anchors.fill: parent; strokes: sheet.d.drawing; ink: HalvoPalette.ink }
                    }
                    Text { text: sheet.d.contentTitle || ""; font: HalvoType.emphasis; color: HalvoPalette.ink }
                    Repeater {
                        model: sheet.d.fields || []
                        Rectangle {
                            id: fieldRow
                            required property var modelData
                            objectName: "sync-field-" + modelData.path
                            width: body.width
                            height: fieldColumn.implicitHeight + 20
                            radius: 8
                            color: modelData.highlighted ? Qt.rgba(HalvoPalette.link.r, HalvoPalette.link.g, HalvoPalette.link.b, 0.09) : "transparent"
                            Column {
                                id: fieldColumn
                                x: 10
                                y: 10
                                width: parent.width - 20
                                spacing: 5
                                Text { text: fieldRow.modelData.name; font: HalvoType.caption; color: HalvoPalette.muted }
                                TextEdit { width: parent.width; text: fieldRow.modelData.text; font: HalvoType.body; color: HalvoPalette.ink; readOnly: true; selectByMouse: true; wrapMode: TextEdit.Wrap }
                            }
                        }
                    }
                }
            }
        }
    }
}
