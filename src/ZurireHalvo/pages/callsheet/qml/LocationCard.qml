import QtQuick
import QtQuick.Controls
import Halvo.Design

// One location of the locations tab: name and address, the map result and link, the lookup
// row and its message, weather, the sun and hospital details, the sources and, for added
// locations, the remove button. Every rule is in CallSheetLocations.
CallPanel {
    id: card
    required property var locations
    required property string siteId
    required property var site // the row of CallSheetLocations.sites
    readonly property var texts: locations.texts
    readonly property var workspace: locations.workspace
    // Inputs are rebuilt only when the language changes, never per keystroke.
    readonly property string language: workspace && workspace.store ? workspace.store.preferences.language : ""

    title: site.title

    Repeater {
        model: { card.language; return card.locations.inputs(card.siteId, "main") }
        delegate: CallFieldInput { required property var modelData; width: parent.width; workspace: card.workspace; key: modelData.key; kind: modelData.kind; title: modelData.title }
    }
    Text {
        visible: card.site.resolvedLine.length > 0
        width: parent.width
        text: card.site.resolvedLine
        font: HalvoType.caption
        color: HalvoPalette.muted
        wrapMode: Text.Wrap
    }
    HalvoInlineButtonStyle {
        objectName: "call-map-link-" + card.siteId
        visible: card.site.mapShown
        text: card.texts.viewInMaps
        font: HalvoType.caption
        foreground: HalvoPalette.link
        Accessible.name: text
        onClicked: card.locations.openMap(card.siteId)
    }
    Row {
        spacing: 8
        HalvoQuietButtonStyle {
            objectName: card.site.syncIdentity
            text: card.site.syncLabel
            enabled: card.site.syncEnabled
            Accessible.name: text
            onClicked: card.locations.startLookup(card.siteId)
            contentItem: Row {
                spacing: 4
                HalvoSymbol { name: "arrow.triangle.2.circlepath"; size: 16; anchors.verticalCenter: parent.verticalCenter }
                Text { text: card.site.syncLabel; font: HalvoType.label; color: HalvoPalette.ink; anchors.verticalCenter: parent.verticalCenter }
            }
        }
        BusyIndicator {
            visible: card.site.busy
            running: visible
            width: 24
            height: 24
            anchors.verticalCenter: parent.verticalCenter
            Accessible.name: card.site.syncLabel
            Accessible.ignored: !visible
        }
    }
    Text {
        objectName: "call-lookup-status"
        visible: card.site.hasMessage
        width: parent.width
        text: card.site.message
        font: HalvoType.caption
        color: HalvoPalette.ink
        wrapMode: Text.Wrap
    }
    Repeater {
        model: { card.language; return card.locations.inputs(card.siteId, "weather") }
        delegate: CallFieldInput { required property var modelData; width: parent.width; workspace: card.workspace; key: modelData.key; kind: modelData.kind; title: modelData.title }
    }
    HalvoExpandableGroup {
        width: parent.width
        label: card.texts.details
        identity: "expand-" + card.texts.details
        external: true
        externalExpanded: card.site.expanded
        onToggled: function (open) { card.locations.setExpanded(card.siteId, open) }

        Column {
            width: parent.width
            topPadding: 12
            spacing: 16
            Repeater {
                model: { card.language; return card.locations.inputs(card.siteId, "details") }
                delegate: CallFieldInput { required property var modelData; width: parent.width; workspace: card.workspace; key: modelData.key; kind: modelData.kind; title: modelData.title }
            }
            Text { width: parent.width; text: card.texts.verify; font: HalvoType.caption; color: HalvoPalette.muted; wrapMode: Text.Wrap }
            Text {
                objectName: "call-hospital-source"
                visible: card.site.hospitalSource.length > 0
                width: parent.width
                text: card.site.hospitalSource
                font: HalvoType.caption
                color: HalvoPalette.muted
                wrapMode: Text.Wrap
            }
        }
    }
    Column {
        visible: card.site.weatherSource.length > 0
        width: parent.width
        spacing: 4
        Text {
            objectName: "call-weather-source"
            width: parent.width
            text: card.site.weatherSource
            font: HalvoType.caption
            color: HalvoPalette.muted
            wrapMode: Text.Wrap
        }
        HalvoInlineButtonStyle {
            text: card.texts.weatherLink
            font: HalvoType.caption
            foreground: HalvoPalette.link
            Accessible.name: text
            onClicked: card.locations.openWeatherHome()
        }
    }
    CallRemoveButton {
        visible: !card.site.primary
        objectName: "call-remove-site-" + card.siteId
        text: card.texts.remove
        onClicked: card.locations.removeLocation(card.siteId)
    }
}
