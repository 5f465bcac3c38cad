import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design
import Halvo.Shell
import Halvo.Pages

// The project page: heading with the project's actions, the six section tabs and the chosen
// section in a scroll area of its own (each section remembers its scroll position).
Item {
    id: projectPage
    required property var shell
    property string routeKey

    objectName: "page-project"
    // The project scope: inputs follow whether this account may edit the project.
    HalvoEnv.projectEditable: shell.status.projectEditable

    ProjectPageModel {
        id: pageModel
        store: PageServices.store
        routeKey: projectPage.routeKey
        section: projectPage.shell.pageMemory.pageChoice("project-section")
    }

    function chooseSection(index) {
        if (pageModel.chooseSection(index))
            shell.pageMemory.setPageChoice("project-section", index)
    }
    // Scrolls the section so that `item` stands at its top edge.
    function scrollTo(item) {
        const flick = sectionLoader.item
        if (!flick || !item)
            return
        const y = item.mapToItem(flick.contentItem, 0, 0).y
        flick.contentY = Math.max(0, Math.min(y, flick.contentHeight - flick.height))
    }

    Loader {
        anchors.fill: parent
        active: pageModel.missing
        sourceComponent: MissingView { shell: projectPage.shell }
    }

    ColumnLayout {
        visible: !pageModel.missing
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            implicitHeight: heading.implicitHeight + 24
            ColumnLayout {
                id: heading
                x: 24 + Math.max(0, (parent.width - 48 - 1120) / 2)
                y: 24
                width: Math.max(0, Math.min(1120, parent.width - 48))
                spacing: 20
                HalvoProjectScope {
                    objectName: "project-scope"
                    canEdit: projectPage.shell.status.projectEditable
                    Layout.fillWidth: true
                }
                WorkspaceHeading {
                    Layout.fillWidth: true
                    section: pageModel.texts.section
                    title: pageModel.title
                    subtitle: pageModel.subtitle
                    subtitleLines: 2
                    SharedProjectButton { text: pageModel.texts.sharing; projectID: pageModel.projectID }
                    ExportMenu { projectID: pageModel.projectID }
                    HalvoQuietButtonStyle {
                        id: moreButton
                        objectName: "project-actions"
                        glyph: "more"
                        text: ""
                        Accessible.name: pageModel.texts.projectActions
                        onClicked: moreMenu.popup(moreButton, 0, moreButton.height)
                        HalvoMenu {
                            id: moreMenu
                            HalvoMenuItem {
                                objectName: "project-actions-delete"
                                text: pageModel.texts.deleteProject
                                destructive: true
                                enabled: projectPage.shell.alerts.canDelete(pageModel.projectID)
                                onTriggered: projectPage.shell.alerts.requestDeletion(pageModel.projectID)
                            }
                        }
                    }
                }
                WorkspaceTabs {
                    objectName: "project-tabs"
                    Layout.fillWidth: true
                    titles: pageModel.sectionTitles
                    selection: pageModel.section
                    onActivated: (index) => projectPage.chooseSection(index)
                }
            }
        }

        Loader {
            id: sectionLoader
            Layout.fillWidth: true
            Layout.fillHeight: true
            // A new scroll area per section: each keeps its own position, and the arrival replays.
            property int shown: pageModel.shownSection
            onShownChanged: { active = false; active = true }
            sourceComponent: HalvoPage {
                memoryKey: "project-" + sectionLoader.shown
                HalvoPageArrival {
                    width: parent.width
                    Column {
                        width: parent.width
                        spacing: statusCard.visible ? 24 : 0
                        SharedProjectStatusCard { id: statusCard; width: parent.width; projectID: pageModel.projectID }
                        Loader {
                            objectName: "project-section-" + sectionLoader.shown
                            width: parent.width
                            sourceComponent: [overview, people, callSheets, details, related, script][sectionLoader.shown]
                        }
                    }
                }
            }
        }
    }

    Connections {
        target: projectPage.shell.alerts
        function onDeletionCompleted(id) { if (id === pageModel.projectID) projectPage.shell.go("library") }
    }

    Component { id: overview; ProjectOverview { shell: projectPage.shell; projectID: pageModel.projectID; onSectionWanted: (index) => projectPage.chooseSection(index); onOpenSection: (index) => { pageModel.section = index; projectPage.shell.pageMemory.setPageChoice("project-section", index) } } }
    Component {
        id: people
        ColumnLayout {
            spacing: 24
            WorkspaceSection { Layout.fillWidth: true; title: pageModel.texts.peopleTitle; detail: pageModel.texts.peopleDetail }
            StaffEditor { Layout.fillWidth: true; shell: projectPage.shell; projectID: pageModel.projectID; onScrollWanted: (item) => projectPage.scrollTo(item) }
            CastEditor { Layout.fillWidth: true; shell: projectPage.shell; projectID: pageModel.projectID }
        }
    }
    Component {
        id: callSheets
        ColumnLayout {
            spacing: 24
            WorkspaceSection { objectName: "project-call-sheets"; Layout.fillWidth: true; title: pageModel.texts.callSheetsTitle; detail: pageModel.texts.callSheetsDetail }
            CallSheetList { objectName: "project-call-sheet-list"; Layout.fillWidth: true; projectId: pageModel.projectID }
        }
    }
    Component { id: details; ProjectDetails { shell: projectPage.shell; model: pageModel } }
    Component { id: related; RelatedFilesView { objectName: "project-related"; projectID: pageModel.projectID } }
    Component { id: script; ScriptWorkspace { projectID: pageModel.projectID } }
}
