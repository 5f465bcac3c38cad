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
    readonly property bool en: listModel.english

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
            text: list.en ? "Call sheets" : "拍摄通告单"
            font: HalvoType.emphasis
            color: HalvoPalette.ink
            elide: Text.ElideRight
        }
        HalvoQuietButtonStyle {
            id: newButton
            objectName: "call-sheet-new"
            anchors.right: parent.right
            glyph: "add"
            text: list.en ? "New call sheet" : "新建 Call Sheet"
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
        text: list.en ? "Create a sheet for each shoot day with call times, locations and people, then export a PDF."
                      : "按拍摄日填写集合时间、地址、人员与现场安排，再导出 PDF。"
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
                    text: list.en ? "Edit" : "编辑"
                    onClicked: CallSheetEditors.open(listModel.projectId, row.model.id, list)
                }
                CallSheetSyncButton {
                    projectId: listModel.projectId
                    sheetId: row.model.id
                }
                HalvoQuietButtonStyle {
                    objectName: "call-sheet-export-" + row.model.id
                    text: list.en ? "Export PDF" : "导出 PDF"
                    onClicked: listModel.exportPdf(row.model.id)
                }
                HalvoRowButtonStyle {
                    objectName: "call-sheet-delete-" + row.model.id
                    width: 44
                    height: 44
                    Accessible.name: list.en ? "Delete call sheet" : "删除通告单"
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
        message: list.en ? "Delete this call sheet? Shot schedules and project personnel will stay unchanged."
                         : "删除这份通告单？镜头排期和项目人员仍保留。"
        acceptText: list.en ? "Delete call sheet" : "删除通告单"
        acceptName: "call-sheet-delete-confirm-delete"
        destructive: true
        rejectText: list.en ? "Cancel" : "取消"
        rejectName: "call-sheet-delete-confirm-cancel"
        onAcceptClicked: listModel.confirmDeletion()
        onClosed: listModel.cancelDeletion()
    }
    Connections {
        target: listModel
        function onDeletionChanged() { if (listModel.deletionPending) confirm.open() }
    }
}
