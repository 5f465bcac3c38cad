import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The "Sync versions" sheet: the filter, the explanation and count, one card per version
// difference, the empty states; Done closes it. Shown while `wanted`.
Popup {
    id: sheet
    property bool wanted: false
    signal finished()

    objectName: "sync-review-sheet"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    onWantedChanged: wanted ? open() : close()
    onClosed: if (wanted) finished()
    background: Rectangle { color: HalvoPalette.canvas; radius: 12; border.color: HalvoPalette.rule }

    SyncReviewModel {
        id: reviewModel
        store: sheet.visible ? PageServices.store : null
    }
    property var preview: null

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
                    text: reviewModel.texts.title
                    font: HalvoType.font(20, HalvoType.Bold)
                    color: HalvoPalette.ink
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                HalvoPrimaryButtonStyle {
                    objectName: "sync-review-done"
                    text: reviewModel.texts.done
                    Accessible.name: text
                    onClicked: sheet.close()
                }
            }
            HalvoFormInputSurface {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.topMargin: 8
                Layout.bottomMargin: 8
                focused: search.activeFocus
                implicitHeight: 44
                // Only the surface: the search field inside takes the typing and the name.
                readOnly: true
                activeFocusOnPress: false
                activeFocusOnTab: false
                Accessible.ignored: true
                RowLayout {
                    anchors.fill: parent
                    spacing: 8
                    HalvoTextField {
                        id: search
                        objectName: "sync-review-search"
                        Layout.fillWidth: true
                        Layout.leftMargin: 12
                        title: reviewModel.texts.search
                        plain: true
                        styled: false
                        value: reviewModel.query
                        onTextEdited: reviewModel.query = text
                        onAccepted: focus = false
                    }
                    HalvoInlineButtonStyle {
                        objectName: "sync-review-clear"
                        visible: reviewModel.clearVisible
                        implicitWidth: 44
                        implicitHeight: 44
                        Accessible.name: reviewModel.texts.clear
                        contentItem: HalvoSymbol { name: "xmark.circle.fill"; color: HalvoPalette.muted; size: 18 }
                        onClicked: { reviewModel.query = ""; search.forceActiveFocus() }
                    }
                }
            }
            ListView {
                id: list
                objectName: "sync-review-list"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                spacing: 22
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { Accessible.name: reviewModel.texts.title }
                model: reviewModel.conflicts
                header: Column {
                    x: 20
                    width: list.width - 40
                    spacing: 22
                    topPadding: 20
                    bottomPadding: 22
                    Text {
                        width: parent.width
                        text: reviewModel.texts.explanation
                        font: HalvoType.body
                        color: HalvoPalette.muted
                        wrapMode: Text.Wrap
                    }
                    Text {
                        objectName: "sync-review-count"
                        text: reviewModel.countText
                        font: HalvoType.caption
                        color: HalvoPalette.muted
                    }
                }
                footer: Column {
                    x: 20
                    width: list.width - 40
                    topPadding: 12
                    bottomPadding: 20
                    Text {
                        objectName: "sync-review-no-match"
                        visible: reviewModel.noMatch
                        width: parent.width
                        text: reviewModel.texts.noMatch
                        font: HalvoType.body
                        color: HalvoPalette.muted
                        wrapMode: Text.Wrap
                    }
                    Row {
                        objectName: "sync-review-all-done"
                        visible: reviewModel.allReviewed
                        spacing: 8
                        HalvoSymbol { name: "checkmark.circle"; size: 16; color: HalvoPalette.ink }
                        Text { text: reviewModel.texts.allReviewed; font: HalvoType.body; color: HalvoPalette.ink }
                    }
                }
                delegate: SyncConflictCard {
                    required property var model
                    x: 20
                    width: list.width - 40
                    card: model
                    review: reviewModel
                    onPreviewRequested: (versionID) => {
                        sheet.preview = reviewModel.preview(model.id, versionID)
                        previewSheet.open()
                    }
                }
            }
        }
    }

    SyncVariantPreview {
        id: previewSheet
        preview: sheet.preview
    }
    SyncConfirmation {
        objectName: "sync-review-confirmation"
        wanted: reviewModel.confirming
        title: reviewModel.confirmation.title || ""
        message: reviewModel.confirmation.message || ""
        confirmText: reviewModel.confirmation.confirm || ""
        cancelText: reviewModel.confirmation.cancel || ""
        onConfirmed: reviewModel.confirm()
        onCancelled: reviewModel.cancel()
    }
}
