import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design
import Halvo.Shell
import Halvo.Pages

// The shot page: heading with the shot menu, New shot and New take; the shot navigation; then
// the storyboard, brief and schedule, the takes, the parameters and the structural actions.
// Only the missing-record view while the shot is gone.
Item {
    id: page
    required property var shell
    property string routeKey
    readonly property alias model: shot
    readonly property var t: shot.texts

    objectName: "page-shot"
    HalvoEnv.projectEditable: shot.canEdit

    ShotPageModel { id: shot; store: PageServices.store; routeKey: page.routeKey }

    // Navigation runs after the handler that asked for it: the shell replaces this page.
    function open(route) { if (route.length > 0) Qt.callLater(page.shell.go, route) }
    function newTake() { if (!shot.cancelled) open(shot.newTake()) }

    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        enabled: !shot.missing && !shot.cancelled && !(page.drawingSheet && page.drawingSheet.opened)
        onActivated: page.newTake()
    }

    Loader {
        anchors.fill: parent
        active: shot.missing
        sourceComponent: MissingView { shell: page.shell }
    }

    ColumnLayout {
        visible: !shot.missing
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            implicitHeight: headingColumn.implicitHeight + 24
            Column {
                id: headingColumn
                x: 24 + Math.max(0, (parent.width - 48 - 1120) / 2)
                y: 24
                width: Math.max(0, Math.min(1120, parent.width - 48))
                spacing: 12
                HalvoProjectScope { width: parent.width; canEdit: shot.canEdit; visible: !shot.canEdit }
                WorkspaceHeading {
                    objectName: "shot-heading"
                    width: parent.width
                    section: shot.sectionLine
                    title: HalvoEnv.shellTitleHosted ? "" : shot.title // the window header shows it then
                    HalvoDisclosureButtonStyle {
                        objectName: "shot-menu"
                        Accessible.name: page.t.shotActions
                        onClicked: headingMenu.popup(0, height)
                        contentItem: Item { implicitWidth: 44; implicitHeight: 44; HalvoShellIcon { anchors.centerIn: parent; glyph: "more" } }
                        HalvoMenu {
                            id: headingMenu
                            HalvoDeleteButton {
                                shell: page.shell
                                recordID: shot.shotId
                                title: page.t.deleteShot
                                onClicked: headingMenu.close()
                                onDeleted: page.open(shot.actRoute)
                            }
                        }
                    }
                    HalvoQuietButtonStyle {
                        objectName: "shot-new-shot"
                        text: page.t.newShot
                        enabled: shot.canEdit
                        onClicked: page.open(shot.newShot())
                    }
                    HalvoPrimaryButtonStyle {
                        objectName: "shot-new-take"
                        glyph: "add"
                        text: page.t.newTake
                        enabled: !shot.cancelled
                        ToolTip.visible: hovered
                        ToolTip.text: page.t.newTakeHelp
                        onClicked: page.newTake()
                    }
                }
            }
        }
        ShotNavigation {
            Layout.fillWidth: true
            shell: page.shell
            routeKey: page.routeKey
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: HalvoPalette.rule }

        HalvoPage {
            objectName: "shot-scroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            ColumnLayout {
                width: parent.width
                spacing: 24
                StatusPill {
                    objectName: "shot-cancelled-pill"
                    visible: shot.cancelled
                    title: page.t.cancelledPill
                    kind: StatusKind.Warning
                }
                ShotPlanLayout {
                    objectName: "shot-plan-layout"
                    Layout.fillWidth: true
                    gap: 24
                    breakpoint: 764
                    ShotStoryboardCard { page: shot; onDrawRequested: page.openDrawing() }
                    ShotBrief { page: shot }
                    Card {
                        WorkspaceSection { width: parent.width; title: page.t.schedule }
                        ScheduleFields { width: parent.width; routeKey: page.routeKey }
                        Rectangle { width: parent.width; height: 1; color: HalvoPalette.rule }
                        ShotPlanningEditor { width: parent.width; routeKey: page.routeKey }
                    }
                }
                ShotTakesCard {
                    Layout.fillWidth: true
                    page: shot
                    onNewTakeRequested: page.newTake()
                    onOpenRequested: function (route) { page.open(route) }
                }
                HalvoDisclosure {
                    objectName: "shot-parameters"
                    Layout.fillWidth: true
                    title: page.t.parameters
                    summary: shot.parameterSummary
                    icon: "slider.horizontal.3"
                    stateKey: "shot-parameters"
                    ParametersEditor {
                        width: parent.width
                        parameters: shot.parameters
                        onEdited: function (p) { shot.editParameters(p) }
                        onFinished: function (p) { shot.finishParameters(p) }
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    HalvoQuietButtonStyle {
                        objectName: "shot-insert-after"
                        text: page.t.insertAfter
                        onClicked: page.open(shot.insertShotAfter())
                    }
                    Item { Layout.fillWidth: true }
                    HalvoQuietButtonStyle {
                        objectName: "shot-actions-menu"
                        text: page.t.menu
                        onClicked: bottomMenu.popup(0, height)
                        HalvoMenu {
                            id: bottomMenu
                            HalvoMenuItem {
                                objectName: "shot-toggle-cancelled"
                                text: shot.cancelShotText
                                onTriggered: shot.toggleCancelled()
                            }
                            HalvoMenuSeparator {}
                            HalvoDeleteButton {
                                objectName: "delete-record-" + shot.shotId + "-footer"
                                shell: page.shell
                                recordID: shot.shotId
                                title: page.t.deleteShot
                                onClicked: bottomMenu.close()
                                onDeleted: page.open(shot.actRoute)
                            }
                        }
                    }
                }
            }
        }
    }

    property var drawingSheet: null
    function openDrawing() {
        drawingSheet = PageServices.openDetached("DrawingSheet.qml", page, { routeKey: page.routeKey })
    }
}
