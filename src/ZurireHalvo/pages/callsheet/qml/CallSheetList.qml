import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Halvo.Design
import Halvo.Pages

// A project's call sheets by shoot day: create one for today, open, sync people, export and delete.
//     CallSheetList { projectId: "<project UUID>"; width: parent.width }
Card {
    id: list
    property alias projectId: listModel.projectId
    readonly property alias model: listModel
    readonly property var t: listModel.texts

    CallSheetListModel {
        id: listModel
        store: PageServices.store
    }

    Item {
        width: parent.width
        height: newButton.implicitHeight
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - newButton.width - 8
            text: list.t.callSheets
            font: HalvoType.emphasis
            color: HalvoPalette.ink
            elide: Text.ElideRight
        }
        HalvoQuietButtonStyle {
            id: newButton
            objectName: "call-sheet-new"
            anchors.right: parent.right
            glyph: "add"
            text: list.t.newCallSheet
            onClicked: {
                const id = listModel.newSheet()
                if (id.length > 0)
                    CallSheetEditors.open(listModel.projectId, id, list)
            }
        }
    }
    Text {
        visible: listModel.projectExists && listModel.sheets.count === 0
        width: parent.width
        text: list.t.intro
        font: HalvoType.label
        color: HalvoPalette.muted
        wrapMode: Text.Wrap
    }
    Repeater {
        model: listModel.sheets
        Column {
            id: row
            required property var model
            width: list.width - 48
            spacing: 12
            Rectangle { width: parent.width; height: 1; color: HalvoPalette.rule }
            Column {
                width: parent.width
                spacing: 5
                Text { text: row.model.dateText; font: HalvoType.emphasis; color: HalvoPalette.ink }
                Text {
                    objectName: "call-sheet-detail-" + row.model.id
                    width: parent.width
                    text: row.model.detail
                    font: HalvoType.caption
                    color: HalvoPalette.muted
                    wrapMode: Text.Wrap
                }
            }
            Flow {
                width: parent.width
                spacing: 8
                HalvoQuietButtonStyle {
                    objectName: "call-sheet-edit-" + row.model.id
                    text: list.t.edit
                    onClicked: CallSheetEditors.open(listModel.projectId, row.model.id, list)
                }
                CallSheetSyncButton {
                    projectId: listModel.projectId
                    sheetId: row.model.id
                }
                HalvoQuietButtonStyle {
                    objectName: "call-sheet-export-" + row.model.id
                    text: list.t.exportPdf
                    onClicked: listModel.exportPdf(row.model.id)
                }
                HalvoRowButtonStyle {
                    objectName: "call-sheet-delete-" + row.model.id
                    width: 44
                    height: 44
                    Accessible.name: list.t.deleteCallSheet
                    onClicked: listModel.requestDeletion(row.model.id)
                    contentItem: Item { HalvoSymbol { name: "trash"; anchors.centerIn: parent } }
                }
            }
        }
    }
    HalvoAlert {
        id: confirm
        objectName: "call-sheet-delete-confirm"
        parent: T.Overlay.overlay
        topPadding: 24 // no title above the question
        message: list.t.deleteQuestion
        acceptText: list.t.deleteCallSheet
        acceptName: "call-sheet-delete-confirm-delete"
        destructive: true
        rejectText: list.t.cancel
        rejectName: "call-sheet-delete-confirm-cancel"
        onAcceptClicked: listModel.confirmDeletion()
        onClosed: listModel.cancelDeletion()
    }
    Connections {
        target: listModel
        function onDeletionChanged() { if (listModel.deletionPending) confirm.open() }
    }
}
