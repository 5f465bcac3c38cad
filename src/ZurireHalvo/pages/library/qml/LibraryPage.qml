import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design
import Halvo.Shell
import Halvo.Pages

// The library home page: counts, one card per project, the next three shots and shortcuts to
// search and the calendar.
Item {
    id: libraryPage
    required property var shell
    property string routeKey
    signal newProjectRequested()

    objectName: "page-library"

    LibraryPageModel {
        id: library
        store: PageServices.store
        onNavigate: (route) => libraryPage.shell.go(route)
    }

    HalvoPage {
        anchors.fill: parent
        ColumnLayout {
            width: parent.width
            spacing: 24
            WorkspaceHeading {
                Layout.fillWidth: true
                section: library.texts.section
                title: library.texts.title
                subtitle: library.texts.subtitle
                subtitleLines: 2
                HalvoPrimaryButtonStyle {
                    objectName: "library-new-project"
                    glyph: "add"
                    text: library.texts.newProject
                    enabled: library.canCreate
                    onClicked: libraryPage.newProjectRequested()
                }
            }
            WorkspaceMetrics {
                Layout.fillWidth: true
                WorkspaceMetric { objectName: "library-projects"; value: String(library.projectCount); label: library.texts.productions; icon: "folder" }
                WorkspaceMetric { objectName: "library-planned"; value: String(library.plannedShots); label: library.texts.planned; icon: "camera" }
                WorkspaceMetric { objectName: "library-completed"; value: String(library.completedShots); label: library.texts.completed; icon: "checkmark.circle" }
            }
            HalvoWorkLayout {
                Layout.fillWidth: true
                sideWidth: 300
                gap: 24
                ColumnLayout {
                    spacing: 16
                    WorkspaceSection { Layout.fillWidth: true; title: library.texts.myProjects }
                    EmptyViewCard {
                        objectName: "library-empty"
                        visible: library.projectCount === 0
                        Layout.fillWidth: true
                        title: library.texts.emptyTitle
                        subtitle: library.texts.emptyText
                        icon: "folder"
                    }
                    Repeater {
                        model: library.projects
                        delegate: ProjectCard {
                            Layout.fillWidth: true
                            texts: library.texts
                            shell: libraryPage.shell
                            onOpen: library.openProject(projectID)
                        }
                    }
                }
                ColumnLayout {
                    spacing: 16
                    WorkspaceOpenSection {
                        Layout.fillWidth: true
                        title: library.texts.comingUp
                        icon: "calendar"
                        ColumnLayout {
                            width: parent.width
                            spacing: 8
                            ColumnLayout {
                                visible: library.upcoming.count === 0
                                spacing: 6
                                HalvoShellIcon { glyph: "calendar"; color: HalvoPalette.link; size: 24 }
                                Text { text: library.texts.noUpcoming; font: HalvoType.emphasis; color: HalvoPalette.ink }
                                Text { Layout.fillWidth: true; text: library.texts.noUpcomingText; font: HalvoType.label; color: HalvoPalette.muted; wrapMode: Text.Wrap }
                            }
                            Repeater {
                                model: library.upcoming
                                delegate: HalvoRowButtonStyle {
                                    required property var model
                                    objectName: "library-upcoming-" + model.id
                                    Layout.fillWidth: true
                                    Accessible.name: model.codeTitle
                                    onClicked: library.openShot(model.projectID, model.actID, model.id)
                                    contentItem: ColumnLayout {
                                        spacing: 7
                                        Item { implicitHeight: 4 }
                                        Text { text: model.dateText; font: HalvoType.caption; color: HalvoPalette.link }
                                        Text { Layout.fillWidth: true; text: model.codeTitle; font: HalvoType.emphasis; color: HalvoPalette.ink; wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight }
                                        Text { Layout.fillWidth: true; text: model.projectTitle; font: HalvoType.caption; color: HalvoPalette.muted; elide: Text.ElideRight }
                                        Item { implicitHeight: 4 }
                                    }
                                }
                            }
                            HalvoQuietButtonStyle {
                                objectName: "library-open-calendar"
                                text: library.texts.openCalendar
                                onClicked: libraryPage.shell.go("calendar")
                            }
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.leftMargin: 8
                        Layout.rightMargin: 8
                        spacing: 8
                        HalvoInlineButtonStyle {
                            objectName: "library-search"
                            glyph: "search"
                            text: library.texts.search
                            font: HalvoType.label
                            onClicked: libraryPage.shell.go("search")
                        }
                        Text { Layout.fillWidth: true; text: library.texts.searchHint; font: HalvoType.caption; color: HalvoPalette.muted; wrapMode: Text.Wrap }
                    }
                }
            }
        }
    }
}
