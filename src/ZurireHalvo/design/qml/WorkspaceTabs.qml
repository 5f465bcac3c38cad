import QtQuick
import Halvo.Design

// A tab row over `titles`; when it does not fit, the "Section / 页面" value menu instead.
// Choosing a tab emits `activated(index)`; the owner sets `selection` (it may refuse).
Rectangle {
    id: tabs
    property var titles: []
    property int selection: 0
    signal activated(int index)
    readonly property bool fits: tabRow.implicitWidth <= width - 8

    implicitWidth: tabRow.implicitWidth + 8
    implicitHeight: (fits ? 44 : fallback.implicitHeight) + 8
    radius: 12
    color: HalvoPalette.navigation

    Row {
        id: tabRow
        objectName: "workspace-tab-row"
        x: 4
        y: 4
        spacing: 6
        visible: tabs.fits
        Repeater {
            model: tabs.titles
            HalvoRowButtonStyle {
                id: tab
                required property int index
                required property string modelData
                objectName: "workspace-tab-" + index
                selected: false
                readonly property bool current: tabs.selection === index
                Accessible.name: modelData
                Accessible.selected: current
                height: 44
                onClicked: tabs.activated(index)
                contentItem: Item {
                    implicitWidth: tabLabel.implicitWidth + 24
                    implicitHeight: 44
                    Row {
                        id: tabLabel
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        FamilyNavigationDot {
                            selected: tab.current
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            text: tab.modelData
                            font: HalvoType.font(14, tab.current ? HalvoType.Semibold : HalvoType.Medium)
                            color: HalvoPalette.ink
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
            }
        }
    }
    HalvoValueMenu {
        id: fallback
        visible: !tabs.fits
        x: 4
        y: 4
        width: tabs.width - 8
        title: "Section / 页面"
        showsTitle: false
        identity: "workspace-section-selector"
        selection: tabs.selection
        options: tabs.titles.map(function (t, i) { return { value: i, title: t } })
        onActivated: function (value) { tabs.activated(value) }
    }
}
