import QtQuick
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// One reference: its kind, the button that opens the preview (name, location, notes) and the
// row menu. Rows of web links offer neither relinking nor the file manager.
Column {
    id: row
    required property string id
    required property string name
    required property string location
    required property string notes
    required property string kind
    required property bool isLink
    required property string menuName
    required property int index
    required property var texts
    required property bool editable
    signal previewRequested()
    signal editRequested()
    signal relinkRequested()
    signal revealRequested()
    signal removeRequested()

    objectName: "related-row-" + index

    Rectangle { width: parent.width; height: 1; color: HalvoPalette.rule }
    RowLayout {
        width: parent.width
        spacing: 14
        HalvoSymbol {
            Layout.preferredWidth: 26
            name: row.kind === "folder" ? "folder" : (row.kind === "link" ? "link" : "doc.text")
            size: 20
            Accessible.ignored: true
        }
        HalvoRowButtonStyle {
            objectName: "related-open-" + row.index
            Layout.fillWidth: true
            Accessible.name: row.name
            Accessible.description: row.texts.rowHelp
            onClicked: row.previewRequested()
            topPadding: 8; bottomPadding: 8; leftPadding: 10; rightPadding: 10
            contentItem: Column {
                spacing: 5
                Text {
                    width: parent.width
                    text: row.name
                    font: HalvoType.emphasis
                    color: HalvoPalette.ink
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Text {
                    width: parent.width
                    text: row.location
                    font: HalvoType.caption
                    color: HalvoPalette.muted
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                }
                Text {
                    visible: row.notes.length > 0
                    width: parent.width
                    text: row.notes
                    font: HalvoType.caption
                    color: HalvoPalette.muted
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
        }
        HalvoDisclosureButtonStyle {
            objectName: "related-menu-" + row.index
            Accessible.name: row.menuName
            onClicked: menu.popup(0, height)
            contentItem: Item { implicitWidth: 44; implicitHeight: 44; HalvoShellIcon { anchors.centerIn: parent; glyph: "more" } }
            HalvoMenu {
                id: menu
                HalvoMenuItem { objectName: "related-preview-item"; text: row.texts.preview; onTriggered: row.previewRequested() }
                HalvoMenuItem { objectName: "related-edit-item"; text: row.texts.edit; enabled: row.editable; onTriggered: row.editRequested() }
                HalvoMenuItem { objectName: "related-relink-item"; visible: !row.isLink; height: visible ? implicitHeight : 0; text: row.texts.relink; enabled: row.editable; onTriggered: row.relinkRequested() }
                HalvoMenuItem { objectName: "related-reveal-item"; visible: !row.isLink; height: visible ? implicitHeight : 0; text: row.texts.reveal; onTriggered: row.revealRequested() }
                HalvoMenuSeparator {}
                HalvoMenuItem { objectName: "related-remove-item"; text: row.texts.remove; destructive: true; enabled: row.editable; onTriggered: row.removeRequested() }
            }
        }
    }
}
