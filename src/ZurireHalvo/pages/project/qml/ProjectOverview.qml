import QtQuick
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The Overview section: three counts, the export row, the shot schedule, and the acts beside
// a summary of people and call sheets.
ColumnLayout {
    id: overviewView
    required property var shell
    required property string projectID
    // A section to switch to after saving (Open script), or directly (the side card's buttons).
    signal sectionWanted(int index)
    signal openSection(int index)
    spacing: 24

    ProjectOverviewModel {
        id: overview
        store: PageServices.store
        projectID: overviewView.projectID
        onNavigate: (route) => overviewView.shell.go(route)
    }

    WorkspaceMetrics {
        Layout.fillWidth: true
        WorkspaceMetric { value: String(overview.plannedShots); label: overview.texts.planned; icon: "camera" }
        WorkspaceMetric { value: overview.completeText; label: overview.texts.complete; icon: "checkmark.circle" }
        WorkspaceMetric { value: String(overview.recordedTakes); label: overview.texts.takes; icon: "doc.text" }
    }
    FirstFit {
        Layout.fillWidth: true
        Row {
            spacing: 8
            HalvoQuietButtonStyle { objectName: "overview-shot-list"; glyph: "export"; text: overview.texts.shotListExport; enabled: false }
            ScriptPDFExportButton { projectID: overviewView.projectID }
            HalvoQuietButtonStyle { objectName: "overview-open-script"; text: overview.texts.openScript; onClicked: if (overview.openScript()) overviewView.openSection(5) }
        }
        Column {
            spacing: 8
            HalvoQuietButtonStyle { glyph: "export"; text: overview.texts.shotListExport; enabled: false }
            ScriptPDFExportButton { projectID: overviewView.projectID; identity: "overview-script-pdf-stacked" }
            HalvoQuietButtonStyle { text: overview.texts.openScript; onClicked: if (overview.openScript()) overviewView.openSection(5) }
        }
    }
    ProjectShotSchedule {
        Layout.fillWidth: true
        projectID: overviewView.projectID
        shell: overviewView.shell
    }
    HalvoWorkLayout {
        Layout.fillWidth: true
        sideWidth: 300
        gap: 24
        ColumnLayout {
            spacing: 16
            RowLayout {
                Layout.fillWidth: true
                WorkspaceSection { title: overview.texts.acts; Layout.fillWidth: true }
                HalvoPrimaryButtonStyle {
                    objectName: "overview-add-act"
                    glyph: "add"
                    text: overview.texts.addAct
                    onClicked: overview.addAct()
                }
            }
            Repeater {
                model: overview.acts
                delegate: ProjectActRow {
                    required property var model
                    Layout.fillWidth: true
                    act: model
                    onClicked: overview.openAct(model.id)
                }
            }
            EmptyViewCard {
                visible: overview.acts.count === 0
                Layout.fillWidth: true
                title: overview.texts.firstActTitle
                subtitle: overview.texts.firstActText
                icon: "film.stack"
            }
        }
        ColumnLayout {
            spacing: 16
            WorkspaceSection { title: overview.texts.glance; Layout.fillWidth: true }
            Card {
                Layout.fillWidth: true
                ColumnLayout {
                    width: parent.width
                    spacing: 12
                    Row {
                        spacing: 8
                        HalvoSymbol { name: "person.2"; size: 18; anchors.verticalCenter: parent.verticalCenter }
                        Text { text: overview.texts.people; font: HalvoType.emphasis; color: HalvoPalette.ink }
                    }
                    Text { objectName: "overview-people-line"; text: overview.peopleLine; font: HalvoType.label; color: HalvoPalette.muted }
                    HalvoQuietButtonStyle { text: overview.texts.openPeople; onClicked: overviewView.openSection(1) }
                    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: HalvoPalette.rule }
                    Row {
                        spacing: 8
                        HalvoSymbol { name: "doc.text"; size: 18; anchors.verticalCenter: parent.verticalCenter }
                        Text { text: overview.texts.callSheet; font: HalvoType.emphasis; color: HalvoPalette.ink }
                    }
                    Text {
                        text: overview.hasCallSheets ? overview.firstSheetDate : overview.texts.noSheets
                        font: HalvoType.label
                        color: overview.hasCallSheets ? HalvoPalette.ink : HalvoPalette.muted
                    }
                    Text {
                        visible: overview.hasCallSheets
                        Layout.fillWidth: true
                        text: overview.firstSheetCaption
                        font: HalvoType.caption
                        color: HalvoPalette.muted
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                    }
                    HalvoQuietButtonStyle { text: overview.texts.manageSheets; onClicked: overviewView.openSection(2) }
                }
            }
            Text {
                Layout.fillWidth: true
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                text: overview.texts.note
                font: HalvoType.caption
                color: HalvoPalette.muted
                wrapMode: Text.Wrap
            }
        }
    }
}
