import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design

// The sidebar: brand, the main destinations, the project outline, New project and Settings.
Rectangle {
    id: sidebar
    required property var shell
    signal newProjectRequested()


    objectName: "sidebar"
    color: HalvoPalette.navigation
    implicitWidth: 224

    component NavRow: HalvoRowButtonStyle {
        id: navButton
        required property var row
        objectName: "nav-" + row.route
        Layout.fillWidth: true
        Accessible.name: row.title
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
                // Counted, not sliced: a new array on every change would build the rows again.
                model: Math.min(3, sidebar.shell.sidebar.navRows.length)
                delegate: NavRow { required property int index; row: sidebar.shell.sidebar.navRows[index] }
            }
        }

        // The contents list: one section, its header and the Expand all / Collapse row scrolling
        // with the project outline. Nodes opened or closed by their indicator, a second click on
        // the shown row, Expand all or Collapse fold in and out with the disclosure motion; a node
        // opened by navigating unfolds at once, as does everything under reduced motion. Each row
        // folds its own height (TreeRowItem), so the list lays rows out as it always does: the
        // list's own add, remove and displaced transitions lose row positions when a row's height
        // changes while they run (rows of one and two lines, pooled rows taking other records).
        ListView {
            id: tree
            objectName: "project-tree"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: sidebar.shell.sidebar.treeModel
            reuseItems: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { Accessible.name: sidebar.shell.texts.contents }
            // Tab goes through the rows as they are drawn, also after a move
            DrawnOrder { view: tree }

            readonly property bool animated: sidebar.shell.sidebar.treeAnimated && !HalvoMotion.reduced
            readonly property int motionDuration: HalvoMotion.reduced ? 0 : HalvoMotion.disclosure.duration

            header: Column {
                width: tree.width
                topPadding: 16
                spacing: 4
                Text {
                    objectName: "contents-header"
                    x: 16
                    text: sidebar.shell.texts.contents
                    font: HalvoType.caption
                    color: HalvoPalette.muted
                }
                RowLayout {
                    x: 12
                    width: parent.width - 24
                    HalvoInlineButtonStyle {
                        objectName: "expand-all"
                        enabled: !sidebar.shell.status.loading
                        text: sidebar.shell.texts.expandAll
                        font: HalvoType.caption
                        onClicked: sidebar.shell.sidebar.expandAll()
                    }
                    Item { Layout.fillWidth: true }
                    HalvoInlineButtonStyle {
                        objectName: "collapse-all"
                        enabled: !sidebar.shell.status.loading
                        text: sidebar.shell.texts.collapse
                        font: HalvoType.caption
                        onClicked: sidebar.shell.sidebar.collapseAll()
                    }
                }
                Text {
                    objectName: "tree-loading"
                    visible: sidebar.shell.status.loading
                    x: 16
                    topPadding: 8
                    text: sidebar.shell.texts.loading
                    font: HalvoType.caption
                    color: HalvoPalette.muted
                }
            }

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
            text: sidebar.shell.texts.newProject
            enabled: !sidebar.shell.alerts.loadFailed && !sidebar.shell.status.loading
            onClicked: sidebar.newProjectRequested()
        }
        NavRow {
            row: sidebar.shell.sidebar.navRows[3]
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.bottomMargin: 16
        }
    }
}
