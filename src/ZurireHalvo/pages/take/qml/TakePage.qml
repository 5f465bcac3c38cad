import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design
import Halvo.Shell
import Halvo.Pages

// The take page: a pinned header (take label, take menu, New shot, New take, compact shot
// navigation) over one scrolling column: the plan summary, result and rating, notes and
// parameters beside the media card, the shot reference and the footer. Only the missing-record
// view while the take is gone.
Item {
    id: page
    required property var shell
    property string routeKey
    readonly property alias model: take
    readonly property var t: take.texts

    objectName: "page-take"
    HalvoEnv.projectEditable: take.canEdit

    TakePageModel { id: take; store: PageServices.store; routeKey: page.routeKey }
    // Either delete command: the shot page once the deletion was confirmed and done.
    Connections {
        target: page.shell.alerts
        function onDeletionCompleted(id) { if (id === take.takeId) page.open(take.shotRoute) }
    }

    // Navigation runs after the handler that asked for it: the shell replaces this page.
    function open(route) { if (route.length > 0) Qt.callLater(page.shell.go, route) }
    function newTake() { if (!take.shotCancelled) open(take.newTake()) }

    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        enabled: !take.missing && !take.shotCancelled
        onActivated: page.newTake()
    }

    Loader {
        anchors.fill: parent
        active: take.missing
        sourceComponent: MissingView { shell: page.shell }
    }

    ColumnLayout {
        visible: !take.missing
        anchors.fill: parent
        spacing: 0

        Column {
            Layout.fillWidth: true
            Layout.maximumWidth: 1168
            Layout.alignment: Qt.AlignHCenter
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 4
            spacing: 4
            HalvoProjectScope { width: parent.width; canEdit: take.canEdit; visible: !take.canEdit }
            HalvoHeaderLayout {
                width: parent.width
                gap: 12
                minimumTitle: 160
                Text {
                    objectName: "take-title"
                    visible: !HalvoEnv.shellTitleHosted
                    text: take.numberText
                    font: HalvoType.title
                    color: HalvoPalette.ink
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    Accessible.ignored: !visible
                }
                HalvoActionWrap {
                    gap: 12
                    HalvoDisclosureButtonStyle {
                        objectName: "take-menu"
                        Accessible.name: page.t.takeActions
                        onClicked: takeMenu.popup(0, height)
                        contentItem: Item { implicitWidth: 44; implicitHeight: 44; HalvoShellIcon { anchors.centerIn: parent; glyph: "more" } }
                        HalvoMenu {
                            id: takeMenu
                            HalvoMenuItem {
                                objectName: "delete-record-" + take.takeId + "-menu"
                                text: page.t.deleteTake
                                destructive: true
                                enabled: page.shell.alerts.canDelete(take.takeId)
                                onTriggered: page.shell.alerts.requestDeletion(take.takeId)
                            }
                        }
                    }
                    HalvoQuietButtonStyle {
                        objectName: "take-new-shot"
                        text: page.t.newShot
                        enabled: take.canEdit
                        onClicked: page.open(take.newShot())
                    }
                    HalvoPrimaryButtonStyle {
                        objectName: "take-new-take"
                        glyph: "add"
                        text: page.t.newTake
                        enabled: !take.shotCancelled
                        ToolTip.visible: hovered
                        ToolTip.text: page.t.newTakeHelp
                        onClicked: page.newTake()
                    }
                }
            }
            ShotNavigation {
                width: parent.width
                shell: page.shell
                routeKey: page.routeKey
                compact: true
            }
        }

        HalvoPage {
            objectName: "take-scroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            ColumnLayout {
                width: parent.width
                spacing: 12
                StatusPill {
                    objectName: "take-retained-pill"
                    visible: take.retainedVersion
                    title: page.t.retainedVersion
                    kind: StatusKind.Neutral
                }
                ShotPlanningSummary { Layout.fillWidth: true; routeKey: page.routeKey }
                TakeResultBar { Layout.fillWidth: true; take: take }
                HalvoTakeColumns {
                    objectName: "take-columns"
                    Layout.fillWidth: true
                    sideWidth: 280
                    breakpoint: 760
                    gap: 24
                    Column {
                        spacing: 20
                        Column {
                            width: parent.width
                            spacing: 12
                            Text { text: page.t.notes; font: HalvoType.heading; color: HalvoPalette.ink }
                            HalvoInputSurface {
                                width: parent.width
                                height: 256
                                focused: notesEditor.focused
                                ParagraphEditor {
                                    id: notesEditor
                                    objectName: "take-notes"
                                    anchors.fill: parent
                                    anchors.margins: 2
                                    title: page.t.notesTitle
                                    text: take.notes
                                    onTextEdited: function (v) { take.edit("notes", v) }
                                }
                            }
                        }
                        HalvoExpandableGroup {
                            objectName: "take-parameters"
                            identity: "take-parameters"
                            width: parent.width
                            label: take.parameterSummary.length > 0 ? page.t.parameters + "\n" + take.parameterSummary : page.t.parameters
                            external: true
                            externalExpanded: page.shell.pageMemory.pageFlag("take-parameters")
                            onToggled: function (open) { page.shell.pageMemory.setPageFlag("take-parameters", open); externalExpanded = open }
                            ParametersEditor {
                                width: parent.width
                                parameters: take.parameters
                                onEdited: function (p) { take.editParameters(p) }
                                onFinished: function (p) { take.finishParameters(p) }
                            }
                        }
                    }
                    TakeMediaCard { take: take }
                }
                HalvoExpandableGroup {
                    objectName: "take-reference"
                    identity: "take-reference"
                    Layout.fillWidth: true
                    label: page.t.reference
                    external: true
                    externalExpanded: page.shell.pageMemory.pageFlag("take-reference")
                    onToggled: function (open) { page.shell.pageMemory.setPageFlag("take-reference", open); externalExpanded = open }
                    Column {
                        width: parent.width
                        spacing: 12
                        StoryboardPreview {
                            width: parent.width
                            height: 230
                            imageKey: take.shotImageKey
                            strokes: take.shotStrokes
                            hasStoryboard: take.shotHasStoryboard
                            code: take.shotCode
                            title: take.shotTitle
                        }
                        Text { width: parent.width; text: take.shotDescription; font: HalvoType.label; color: HalvoPalette.muted; wrapMode: Text.Wrap; maximumLineCount: 6; elide: Text.ElideRight }
                        HalvoQuietButtonStyle { text: page.t.viewShot; onClicked: page.open(take.shotRoute) }
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    HalvoQuietButtonStyle { objectName: "take-back-to-shot"; text: page.t.backToShot; onClicked: page.open(take.shotRoute) }
                    HalvoQuietButtonStyle {
                        objectName: "take-next-shot"
                        text: page.t.nextShot
                        enabled: take.nextShotRoute.length > 0
                        onClicked: page.open(take.nextShotRoute)
                    }
                    Item { Layout.fillWidth: true }
                    HalvoDeleteButton {
                        shell: page.shell
                        recordID: take.takeId
                        title: page.t.deleteTake
                    }
                }
            }
        }
    }
}
