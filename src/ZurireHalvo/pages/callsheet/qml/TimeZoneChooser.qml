import QtQuick
import QtQuick.Controls.Basic
import Halvo.Design
import Halvo.Pages

// The sheet's time-zone chooser: a search field over every known zone, the current one first
// and checked; a row writes its zone and closes, Cancel only closes.
Popup {
    id: chooser
    property CallSheetWorkspace workspace
    readonly property var t: workspace.texts

    modal: true
    focus: true
    padding: 0
    readonly property size area: parent ? Qt.size(parent.width, parent.height) : Qt.size(540, 620)
    width: Math.max(Math.min(300, area.width), Math.min(500, area.width - 40))
    height: Math.max(Math.min(300, area.height), Math.min(580, area.height - 40))
    x: (area.width - width) / 2
    y: (area.height - height) / 2
    onOpened: zones.query = ""
    onClosed: workspace.choosingZone = false
    background: Rectangle { color: HalvoPalette.canvas; radius: 12; border.color: HalvoPalette.rule }

    CallSheetTimeZones {
        id: zones
        english: chooser.workspace.english
        selection: chooser.workspace.timeZoneId
    }

    contentItem: Item {
        Item {
            id: bar
            width: parent.width
            height: 56
            Text {
                anchors.centerIn: parent
                text: chooser.t.sheetTimeZone
                font: HalvoType.emphasis
                color: HalvoPalette.ink
            }
            HalvoQuietButtonStyle {
                objectName: "call-time-zone-cancel"
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                text: chooser.t.cancel
                onClicked: chooser.close()
            }
        }
        HalvoTextField {
            id: search
            objectName: "call-time-zone-search"
            x: 20
            y: bar.height + 12
            width: parent.width - 40
            title: chooser.t.zoneSearch
            value: zones.query
            onTextEdited: zones.query = text
        }
        ListView {
            id: list
            objectName: "call-time-zone-list"
            y: search.y + search.height + 12
            width: parent.width
            height: parent.height - y
            clip: true
            spacing: 4
            model: zones
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            delegate: HalvoRowButtonStyle {
                required property string zone
                required property string name
                required property bool selected
                objectName: "call-time-zone-" + zone
                x: 20
                width: list.width - 40
                height: Math.max(52, label.implicitHeight + 12)
                Accessible.name: zone
                Accessible.description: name
                onClicked: {
                    const workspace = chooser.workspace
                    const chosen = zone
                    chooser.close()
                    workspace.setTimeZone(chosen)
                }
                contentItem: Item {
                    Column {
                        id: label
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 56
                        spacing: 4
                        Text { text: zone; font: HalvoType.body; color: HalvoPalette.ink; elide: Text.ElideRight; width: parent.width }
                        Text { text: name; font: HalvoType.caption; color: HalvoPalette.muted; elide: Text.ElideRight; width: parent.width }
                    }
                    HalvoShellIcon {
                        visible: selected
                        glyph: "save"
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
            Text {
                visible: zones.count === 0
                x: 20
                text: chooser.t.noZones
                font: HalvoType.body
                color: HalvoPalette.muted
            }
        }
    }
}
