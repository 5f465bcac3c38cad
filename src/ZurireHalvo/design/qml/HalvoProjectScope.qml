import QtQuick
import Halvo.Design

// The scope of one project's pages: sets HalvoEnv.projectEditable for its content and, while
// the project may not be edited, shows the read-only banner above it. `canEdit` comes from the
// sharing rules through the store.
Column {
    id: scope
    property bool canEdit: true
    property string language: HalvoEnv.language
    default property alias content: holder.data

    spacing: 12
    HalvoEnv.projectEditable: canEdit

    Rectangle {
        objectName: "read-only-banner"
        visible: !scope.canEdit
        width: parent.width
        height: banner.implicitHeight + 16
        radius: 8
        color: Qt.rgba(HalvoPalette.warning.r, HalvoPalette.warning.g, HalvoPalette.warning.b, 0.09)
        Text {
            id: banner
            x: 12
            y: 8
            width: parent.width - 24
            text: scope.language === "en" ? "Read only. Existing content, offline drafts and backups are retained locally."
                                          : "此项目只读；已有内容、离线草稿与备份保留在本机。"
            font: HalvoType.caption
            color: HalvoPalette.warning
            wrapMode: Text.Wrap
        }
    }
    Item {
        id: holder
        width: parent.width
        implicitHeight: childrenRect.height
        height: implicitHeight
    }
}
