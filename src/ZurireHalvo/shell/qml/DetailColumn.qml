import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The right-hand column: header strip, read-only banner, breadcrumbs, the page of the route
// (rebuilt on every navigation) and the status bar with the save indicator.
Rectangle {
    id: column
    required property var shell
    property Action saveAction
    signal newProjectRequested()

    function toneColor(tone) {
        return tone === "danger" ? HalvoPalette.danger
             : tone === "completed" ? HalvoPalette.completed
             : tone === "muted" ? HalvoPalette.muted : HalvoPalette.warning
    }

    color: HalvoPalette.canvas

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Header strip.
        Rectangle {
            Layout.fillWidth: true
            Layout.minimumHeight: 72
            implicitHeight: Math.max(72, header.implicitHeight + 28)
            color: HalvoPalette.canvas
            RowLayout {
                id: header
                anchors.fill: parent
                anchors.leftMargin: 24
                anchors.rightMargin: 24
                anchors.topMargin: 14
                anchors.bottomMargin: 14
                spacing: 12
                Row {
                    spacing: 4
                    HalvoDisclosureButtonStyle {
                        objectName: "header-back"
                        Accessible.name: column.shell.texts.back
                        enabled: column.shell.navigation.canGoBack
                        onClicked: column.shell.goBack()
                        contentItem: Item { implicitWidth: 44; implicitHeight: 44; HalvoShellIcon { anchors.centerIn: parent; glyph: "back" } }
                    }
                    HalvoDisclosureButtonStyle {
                        objectName: "header-library"
                        Accessible.name: column.shell.texts.library
                        onClicked: column.shell.go("library")
                        contentItem: Item { implicitWidth: 44; implicitHeight: 44; HalvoShellIcon { anchors.centerIn: parent; glyph: "home" } }
                    }
                }
                // At most two lines, the last ending in "…" when the title is longer; selectable.
                // Once a long title is cut, typing on at its end leaves the shown text as it was,
                // and the text is not laid out again.
                TextEdit {
                    id: headerTitle
                    objectName: "header-title"
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font: HalvoType.title
                    color: HalvoPalette.ink
                    selectionColor: HalvoPalette.selected
                    selectedTextColor: HalvoPalette.ink
                    Layout.fillWidth: true
                    Layout.minimumWidth: 220
                    Accessible.role: Accessible.Heading
                    // The shown text and the accessible name (the whole title).
                    ElidedTextLink { source: column.shell.status; field: "title"; target: headerTitle; lines: 2 }
                    HoverHandler { id: titleHover }
                    ToolTip.visible: titleHover.hovered && column.shell.status.title.length > 0
                    ToolTip.text: titleHover.hovered ? column.shell.status.title : "" // read only while shown
                }
                Row {
                    spacing: 4
                    SharedUpdatesButton {
                        id: bell
                        count: column.shell.status.sharedUpdateCount
                        onShowingChanged: if (showing) updatesSheet.open()
                        SharedUpdatesSheet { id: updatesSheet; onClosed: bell.showing = false }
                    }
                    HalvoDisclosureButtonStyle {
                        objectName: "header-undo"
                        Accessible.name: column.shell.texts.undo
                        enabled: column.shell.canUndo
                        onClicked: column.shell.undo()
                        contentItem: Item { implicitWidth: 44; implicitHeight: 44; HalvoShellIcon { anchors.centerIn: parent; glyph: "undo" } }
                    }
                    HalvoDisclosureButtonStyle {
                        objectName: "header-save"
                        action: column.saveAction
                        Accessible.name: column.shell.texts.save
                        contentItem: Item { implicitWidth: 44; implicitHeight: 44; HalvoShellIcon { anchors.centerIn: parent; glyph: "save" } }
                    }
                }
            }
        }

        Text {
            objectName: "load-failed-banner"
            visible: column.shell.alerts.loadFailed
            text: column.shell.alerts.loadFailedBanner
            color: HalvoPalette.danger
            font: HalvoType.body
            wrapMode: Text.Wrap
            Layout.fillWidth: true
            Layout.margins: 8
        }

        // Breadcrumbs, aligned with the page content (1120 wide at most, 24 padding). Crumbs
        // that do not fit shrink and end in "…", the current one last.
        Item {
            visible: column.shell.navigation.crumbModel.count > 0 && !column.shell.status.loading
            Layout.fillWidth: true
            implicitHeight: crumbRow.implicitHeight + (column.shell.navigation.routeKind === "take" ? 4 : 16)
            RowLayout {
                id: crumbRow
                objectName: "crumbs"
                y: column.shell.navigation.routeKind === "take" ? 4 : 16
                x: 24 + Math.max(0, (parent.width - 48 - 1120) / 2)
                width: Math.min(1120, parent.width - 48)
                spacing: 8
                // Keyed by route: a renamed record (every keystroke in a title) changes its
                // own crumb only.
                Repeater {
                    model: column.shell.navigation.crumbModel
                    delegate: RowLayout {
                        id: crumb
                        required property int index
                        required property string title
                        required property string route
                        required property bool current
                        spacing: 8
                        // Layouts round sizes down: a fractional natural width would elide.
                        Layout.fillWidth: true
                        Layout.maximumWidth: Math.ceil(implicitWidth)
                        Layout.minimumWidth: Math.min(Math.ceil(implicitWidth), crumb.current ? crumbRow.width * 0.3 : 48)
                        Text {
                            visible: crumb.index > 0
                            text: "/"
                            font: HalvoType.caption
                            color: HalvoPalette.muted
                            Accessible.ignored: true
                        }
                        HalvoInlineButtonStyle {
                            objectName: "crumb-" + crumb.index
                            text: crumb.title
                            font: HalvoType.caption
                            foreground: crumb.current ? HalvoPalette.ink : HalvoPalette.link
                            enabled: !crumb.current
                            Layout.fillWidth: true
                            Layout.preferredWidth: Math.ceil(implicitWidth)
                            Layout.maximumWidth: Math.ceil(implicitWidth)
                            Accessible.name: crumb.title
                            Accessible.onPressAction: clicked()
                            onClicked: column.shell.go(crumb.route)
                            // The crumb's own title: a read through `parent` copies the text per rename.
                            contentItem: Text {
                                text: crumb.title
                                font: parent.font
                                color: parent.foreground
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                        }
                    }
                }
                Item { Layout.fillWidth: true; Layout.preferredWidth: 0 }
            }
        }

        // While the data folder is read there is no library to show, not even an empty one.
        Item {
            objectName: "library-loading"
            visible: column.shell.status.loading
            Layout.fillWidth: true
            Layout.fillHeight: true
            Text {
                anchors.centerIn: parent
                text: column.shell.texts.loading
                font: HalvoType.body
                color: HalvoPalette.muted
            }
        }

        // The page; a new one for every route: the route kind's page where it is built, else
        // the placeholder. The pages sit in a plain item, not in the column layout: a route
        // change inside an input event (a confirmed deletion of the page's own record) retires
        // the old page with a deferred delete, which a layout would still measure.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !column.shell.status.loading
        // the focus goes to a new page's heading when it was in the page that went
        PageFocus { id: pageFocus }
        Repeater {
            model: column.shell.status.loading ? [] : [column.shell.navigation.routeKey]
            delegate: Loader {
                id: pageLoader
                onLoaded: pageFocus.page = item
                required property var modelData
                readonly property url pageUrl: PageServices.pageUrl(column.shell.navigation.routeKind)
                width: parent ? parent.width : 0
                height: parent ? parent.height : 0
                HalvoEnv.pageRoute: modelData
                HalvoEnv.pageMemory: column.shell.pageMemory
                Component.onCompleted: {
                    if (pageUrl.toString().length > 0)
                        setSource(pageUrl, { shell: column.shell, routeKey: modelData })
                    else
                        sourceComponent = placeholder
                }
                Component {
                    id: placeholder
                    PlaceholderPage {
                        routeKey: pageLoader.modelData
                        shell: column.shell
                        onNewProjectRequested: column.newProjectRequested()
                    }
                }
                Connections {
                    target: pageLoader.item
                    ignoreUnknownSignals: true
                    function onNewProjectRequested() { column.newProjectRequested() }
                }
            }
        }
        }

        // Status bar.
        Rectangle {
            objectName: "status-bar"
            Layout.fillWidth: true
            implicitHeight: statusRow.implicitHeight + 16
            color: HalvoPalette.card
            RowLayout {
                id: statusRow
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                anchors.topMargin: 8
                anchors.bottomMargin: 8
                HalvoSymbol {
                    name: column.shell.status.saveIndicator.symbol
                    color: column.toneColor(column.shell.status.saveIndicator.tone)
                    size: 16
                }
                Text {
                    objectName: "save-indicator-text"
                    text: column.shell.status.saveIndicator.text
                    font: HalvoType.caption
                    color: HalvoPalette.muted
                }
                Text {
                    visible: column.shell.status.saveIndicator.time.length > 0
                    text: column.shell.status.saveIndicator.time
                    font: HalvoType.caption
                    color: HalvoPalette.muted
                }
                Item { Layout.fillWidth: true }
            }
        }
    }
}
