import QtQuick
import QtQuick.Controls.Basic
import Halvo.Design
import Halvo.Shell
import Halvo.Pages

// The settings page: heading, the about line, the preferences column and the data column
// (side by side from 764 wide), the footer. Every choice is written to the store at once.
Item {
    id: settingsPage
    required property var shell
    property string routeKey

    objectName: "page-settings"

    SettingsPageModel {
        id: settings
        store: PageServices.store
    }

    HalvoPage {
        id: page
        anchors.fill: parent

        Column {
            width: page.bodyWidth
            spacing: 24

            WorkspaceHeading {
                width: parent.width
                section: "Tesmo"
                title: settings.texts.title
                subtitle: settings.texts.subtitle
                subtitleLines: 2
            }
            Text {
                objectName: "settings-about"
                width: parent.width
                text: settings.aboutText
                font: HalvoType.caption
                color: HalvoPalette.muted
                wrapMode: Text.Wrap
            }
            Grid {
                id: columns
                objectName: "settings-columns"
                readonly property bool wide: parent.width >= 2 * 370 + 24
                readonly property real columnWidth: wide ? (parent.width - 24) / 2 : parent.width
                columns: wide ? 2 : 1
                columnSpacing: 24
                rowSpacing: 24
                SettingsPreferences {
                    objectName: "settings-workspace-column"
                    width: columns.columnWidth
                    model: settings
                }
                SettingsDataColumn {
                    objectName: "settings-data-column"
                    width: columns.columnWidth
                    model: settings
                }
            }
            Row {
                objectName: "settings-footer"
                topPadding: 4
                spacing: 12
                Text {
                    text: "Zurire Halvo"
                    font: HalvoType.font(HalvoType.label.pointSize, HalvoType.Semibold)
                    color: HalvoPalette.ink
                }
                Text {
                    objectName: "settings-footer-version"
                    text: settings.footerText
                    font: HalvoType.caption
                    color: HalvoPalette.muted
                    anchors.baseline: parent.children[0].baseline
                }
            }
        }
    }
}
