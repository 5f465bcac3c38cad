import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The storyboard shown large: zoom from 100 % to 400 % in steps of 50, scrolling when zoomed;
// Esc closes. Every opening starts at 100 %.
Popup {
    id: viewer
    property string imageKey
    property var strokes
    property string heading
    property string language: HalvoEnv.language
    readonly property var texts: ShotKit.storyboardTexts(language)

    objectName: "storyboard-viewer"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    padding: 0
    closePolicy: Popup.NoAutoClose
    onAboutToShow: zoom.fit()
    background: Rectangle { color: HalvoPalette.canvas; radius: 12; border.color: HalvoPalette.rule }

    StoryboardZoom { id: zoom }

    contentItem: HalvoSheetFrame {
        requestedWidth: 960
        requestedHeight: 700
        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 20
                spacing: 16
                Text {
                    objectName: "viewer-heading"
                    Layout.fillWidth: true
                    text: viewer.heading
                    font: HalvoType.emphasis
                    color: HalvoPalette.ink
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                HalvoQuietButtonStyle {
                    objectName: "viewer-zoom-out"
                    Accessible.name: viewer.texts.zoomOut
                    enabled: zoom.canZoomOut
                    onClicked: zoom.zoomOut()
                    contentItem: HalvoSymbol { name: "minus.magnifyingglass"; size: 16 }
                }
                Text {
                    objectName: "viewer-zoom-text"
                    Layout.preferredWidth: 48
                    horizontalAlignment: Text.AlignHCenter
                    text: zoom.text
                    font: HalvoType.label
                    color: HalvoPalette.ink
                }
                HalvoQuietButtonStyle {
                    objectName: "viewer-zoom-in"
                    Accessible.name: viewer.texts.zoomIn
                    enabled: zoom.canZoomIn
                    onClicked: zoom.zoomIn()
                    contentItem: HalvoSymbol { name: "plus.magnifyingglass"; size: 16 }
                }
                HalvoQuietButtonStyle {
                    objectName: "viewer-fit"
                    text: viewer.texts.fit
                    onClicked: zoom.fit()
                }
                HalvoQuietButtonStyle {
                    objectName: "viewer-close"
                    text: viewer.texts.close
                    onClicked: viewer.close()
                }
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: HalvoPalette.rule }
            Flickable {
                id: area
                objectName: "viewer-area"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                readonly property real base: zoom.baseWidth(width, height)
                contentWidth: Math.max(width, base * zoom.zoom + 32)
                contentHeight: Math.max(height, base * zoom.zoom * 9 / 16 + 32)
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded }
                StoryboardImage {
                    objectName: "viewer-image"
                    width: area.base * zoom.zoom
                    height: width * 9 / 16
                    x: (area.contentWidth - width) / 2
                    y: (area.contentHeight - height) / 2
                    imageKey: viewer.imageKey
                    strokes: viewer.strokes
                }
            }
            Text {
                Layout.fillWidth: true
                Layout.margins: 12
                text: viewer.texts.viewerHint
                font: HalvoType.caption
                color: HalvoPalette.muted
                wrapMode: Text.Wrap
            }
        }
    }
    Shortcut {
        sequence: "Escape"
        enabled: viewer.opened
        onActivated: viewer.close()
    }
}
