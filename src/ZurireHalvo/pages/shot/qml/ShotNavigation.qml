import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// Previous / choose / next among the project's shots, full (the shot page's bar) or compact
// (the take page's header). Every jump goes through the shell, which saves first; a failed save
// leaves everything, the open picker included, as it was.
Item {
    id: nav
    required property var shell
    property string routeKey
    property bool compact: false
    readonly property alias model: model
    readonly property var t: model.texts

    implicitHeight: row.implicitHeight + (compact ? 0 : 14)

    ShotNavigationModel { id: model; store: PageServices.store; routeKey: nav.routeKey }

    // The shell saves first and stays put when that fails; the current route is no move.
    // Runs after the handler that asked for it, as the shell replaces the page.
    function jump(route) {
        if (route.length > 0)
            Qt.callLater(nav.jumpNow, route)
    }
    function jumpNow(route) {
        if (route === nav.shell.navigation.routeKey) {
            picker.close()
            return
        }
        picker.close()
        if (!nav.shell.go(route))
            picker.open()
    }

    RowLayout {
        id: row
        x: nav.compact ? 0 : 24 + Math.max(0, (nav.width - 48 - 1120) / 2)
        width: nav.compact ? nav.width : Math.min(1120, nav.width - 48)
        spacing: nav.compact ? 8 : 12

        HalvoQuietButtonStyle {
            visible: !nav.compact
            objectName: "shot-previous"
            glyph: "back"
            text: nav.t.previous
            enabled: model.previousRoute.length > 0
            onClicked: nav.jump(model.previousRoute)
        }
        HalvoDisclosureButtonStyle {
            visible: nav.compact
            objectName: "shot-previous-compact"
            Accessible.name: nav.t.previous
            enabled: model.previousRoute.length > 0
            onClicked: nav.jump(model.previousRoute)
            contentItem: Item { implicitWidth: 44; implicitHeight: 44; HalvoShellIcon { anchors.centerIn: parent; glyph: "back" } }
        }
        HalvoQuietButtonStyle {
            id: chooseFull
            visible: !nav.compact
            objectName: "shot-choose"
            text: nav.t.choose
            onClicked: { model.openPicker(); picker.open() }
        }
        HalvoDisclosureButtonStyle {
            id: chooseCompact
            visible: nav.compact
            objectName: "shot-choose-compact"
            Accessible.name: nav.t.choose + ": " + model.currentText
            Layout.fillWidth: true
            Layout.maximumWidth: 320
            onClicked: { model.openPicker(); picker.open() }
            background: HalvoInputSurface { focused: false }
            contentItem: RowLayout {
                spacing: 8
                Text {
                    Layout.leftMargin: 12
                    Layout.fillWidth: true
                    text: nav.compact ? model.currentText : "" // hidden in the full bar
                    font: HalvoType.label
                    color: HalvoPalette.ink
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                HalvoSymbol { Layout.rightMargin: 12; name: "chevron.down"; size: 12 }
            }
        }
        HalvoQuietButtonStyle {
            visible: !nav.compact
            objectName: "shot-next"
            glyph: "next"
            text: nav.t.next
            enabled: model.nextRoute.length > 0
            onClicked: nav.jump(model.nextRoute)
        }
        HalvoDisclosureButtonStyle {
            visible: nav.compact
            objectName: "shot-next-compact"
            Accessible.name: nav.t.next
            enabled: model.nextRoute.length > 0
            onClicked: nav.jump(model.nextRoute)
            contentItem: Item { implicitWidth: 44; implicitHeight: 44; HalvoShellIcon { anchors.centerIn: parent; glyph: "next" } }
        }
        Item { Layout.fillWidth: true }
        Text {
            objectName: "shot-position"
            visible: model.positionText.length > 0
            text: model.positionText
            Accessible.name: (HalvoEnv.language === "en" ? "Shot " : "镜头 ") + text
            font: HalvoType.caption
            color: HalvoPalette.muted
        }
    }

    ShotSwitchPopup {
        id: picker
        parent: nav.compact ? chooseCompact : chooseFull
        model: model
        onPicked: function (route) { nav.jump(route) }
    }
}
