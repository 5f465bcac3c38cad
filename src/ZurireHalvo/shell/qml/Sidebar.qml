import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design

// The sidebar: brand, the main destinations, the project outline, New project and Settings.
Rectangle {
    id: sidebar
    required property var shell
    signal newProjectRequested()

    function t(key) { return shell.english !== undefined ? shell.text(key) : "" }

    objectName: "sidebar"
    color: HalvoPalette.navigation
    implicitWidth: 224

    component NavRow: HalvoRowButtonStyle {
        id: navButton
        required property var row
        objectName: "nav-" + row.route
        Layout.fillWidth: true
        Accessible.selected: row.selected
        onClicked: sidebar.shell.go(row.route)
        contentItem: RowLayout {
            spacing: 12
            HalvoShellLabel {
                glyph: HalvoGlyph.semantic(navButton.row.symbol) || "library"
                title: navButton.row.title
                font: HalvoType.font(14, navButton.row.selected ? HalvoType.Semibold : HalvoType.Medium)
            }
            Item { Layout.fillWidth: true }
            FamilyNavigationDot { selected: navButton.row.selected }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        HalvoShellBrand { Layout.fillWidth: true }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            spacing: 8
            Repeater {
                model: sidebar.shell.navRows.slice(0, 3)
                delegate: NavRow { required property var modelData; row: modelData }
            }
        }

        Text {
            text: sidebar.t("contents")
            font: HalvoType.caption
            color: HalvoPalette.muted
            Layout.leftMargin: 16
            Layout.topMargin: 16
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            HalvoInlineButtonStyle {
                objectName: "expand-all"
                text: sidebar.t("expandAll")
                font: HalvoType.caption
                onClicked: sidebar.shell.expandAll()
            }
            Item { Layout.fillWidth: true }
            HalvoInlineButtonStyle {
                objectName: "collapse-all"
                text: sidebar.t("collapse")
                font: HalvoType.caption
                onClicked: sidebar.shell.collapseAll()
            }
        }

        ListView {
            id: tree
            objectName: "project-tree"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: sidebar.shell.treeRows
            reuseItems: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            delegate: TreeRowItem {
                width: tree.width
                shell: sidebar.shell
            }
        }

        HalvoQuietButtonStyle {
            objectName: "new-project-button"
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.topMargin: 8
            glyph: "add"
            text: sidebar.t("newProject")
            enabled: !sidebar.shell.loadFailed
            onClicked: sidebar.newProjectRequested()
        }
        NavRow {
            row: sidebar.shell.navRows[3]
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.bottomMargin: 16
        }
    }
}
