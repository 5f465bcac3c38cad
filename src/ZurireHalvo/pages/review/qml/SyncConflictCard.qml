import QtQuick
import QtQuick.Controls.Basic
import Halvo.Design
import Halvo.Pages

// One version difference: record, field, current content, each version with its device and
// the buttons to preview it and to choose it (or, for a deletion, keep or delete the record).
Column {
    id: cardView
    required property var card
    required property var review
    signal previewRequested(string versionID)

    objectName: "sync-conflict-" + card.id
    spacing: 14

    TextEdit {
        width: parent.width
        text: cardView.card.context
        font: HalvoType.emphasis
        color: HalvoPalette.ink
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.Wrap
    }
    Row {
        spacing: 8
        HalvoSymbol { name: cardView.card.deletion ? "trash" : "arrow.left.arrow.right"; size: 16; color: HalvoPalette.ink }
        Text { text: cardView.card.label; font: HalvoType.body; color: HalvoPalette.ink }
    }
    Text {
        text: cardView.card.currentLabel
        font: HalvoType.caption
        color: HalvoPalette.muted
    }
    TextEdit {
        objectName: "sync-current-" + cardView.card.id
        width: parent.width
        text: cardView.card.current
        font: HalvoType.body
        color: HalvoPalette.ink
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.Wrap
    }
    Repeater {
        model: cardView.card.versions
        Rectangle {
            id: box
            required property var modelData
            required property int index
            objectName: "sync-version-" + modelData.id
            width: cardView.width
            height: boxColumn.implicitHeight + 28
            radius: 12
            color: HalvoPalette.card
            border.width: 1
            border.color: HalvoPalette.rule
            Column {
                id: boxColumn
                x: 14
                y: 14
                width: parent.width - 28
                spacing: 9
                Row {
                    spacing: 10
                    Text { text: box.modelData.title; font: HalvoType.emphasis; color: HalvoPalette.ink }
                    Text {
                        objectName: "sync-version-shown"
                        visible: box.modelData.shown
                        text: cardView.review.texts.shown
                        font: HalvoType.caption
                        color: HalvoPalette.muted
                        anchors.baseline: parent.children[0].baseline
                    }
                }
                Text { text: box.modelData.device; font: HalvoType.caption; color: HalvoPalette.muted }
                TextEdit {
                    width: parent.width
                    text: box.modelData.value
                    font: HalvoType.body
                    color: HalvoPalette.ink
                    readOnly: true
                    selectByMouse: !cardView.card.deletion
                    wrapMode: TextEdit.Wrap
                }
                Flow {
                    width: parent.width
                    spacing: 10
                    HalvoQuietButtonStyle {
                        objectName: box.modelData.previewName
                        text: cardView.review.texts.preview
                        Accessible.name: text
                        onClicked: cardView.previewRequested(box.modelData.id)
                    }
                    HalvoQuietButtonStyle {
                        objectName: "sync-use-" + box.modelData.id
                        visible: !cardView.card.deletion
                        enabled: cardView.card.canEdit
                        text: cardView.review.texts.use
                        Accessible.name: text
                        onClicked: cardView.review.ask(cardView.card.id, "use", box.index)
                    }
                }
            }
        }
    }
    Flow {
        visible: cardView.card.deletion
        width: parent.width
        spacing: 10
        HalvoQuietButtonStyle {
            objectName: "sync-keep-" + cardView.card.id
            enabled: cardView.card.canEdit
            text: cardView.review.texts.keep
            Accessible.name: text
            onClicked: cardView.review.ask(cardView.card.id, "keep")
        }
        HalvoQuietButtonStyle {
            objectName: "sync-delete-" + cardView.card.id
            enabled: cardView.card.canDelete
            destructive: true
            text: cardView.review.texts.delete
            Accessible.name: text
            onClicked: cardView.review.ask(cardView.card.id, "delete")
        }
    }
    HalvoExpandableGroup {
        width: parent.width
        label: cardView.review.texts.details
        identity: "expand-" + cardView.review.texts.details
        TextEdit {
            width: parent.width
            text: cardView.card.details
            font: HalvoType.caption
            color: HalvoPalette.muted
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.WrapAnywhere
        }
    }
    Rectangle { width: parent.width; height: 1; color: HalvoPalette.rule }
}
