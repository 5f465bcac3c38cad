import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// "Switch shot": a searchable list of the project's shots by act, below its button. The list is
// built only while the popover is open. Esc closes without moving.
Popup {
    id: popup
    required property var model
    readonly property var t: model.texts
    signal picked(string route)

    objectName: "shot-switch-popup"
    y: parent ? parent.height + 6 : 0
    width: 420
    height: 450
    padding: 18
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle { color: HalvoPalette.card; radius: 12; border.color: HalvoPalette.rule }

    contentItem: ColumnLayout {
        spacing: 12
        RowLayout {
            Layout.fillWidth: true
            Text { Layout.fillWidth: true; text: popup.t.switchShot; font: HalvoType.emphasis; color: HalvoPalette.ink }
            HalvoQuietButtonStyle { objectName: "shot-switch-close"; text: popup.t.close; onClicked: popup.close() }
        }
        HalvoTextField {
            id: search
            objectName: "shot-switch-search"
            Layout.fillWidth: true
            title: popup.t.search
            value: popup.model.query
            focus: true
            onTextEdited: popup.model.query = text
        }
        ListView {
            id: list
            objectName: "shot-switch-list"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 8
            model: popup.opened ? popup.model.rows : []
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            delegate: Loader {
                id: entry
                required property var modelData
                width: ListView.view.width
                sourceComponent: modelData.kind === "shot" ? shotRow : modelData.kind === "act" ? actTitle : emptyText
                Component {
                    id: actTitle
                    Text { topPadding: 8; text: entry.modelData.title; font: HalvoType.font(12, HalvoType.Semibold); color: HalvoPalette.muted; elide: Text.ElideRight }
                }
                Component {
                    id: emptyText
                    Text { objectName: "shot-switch-empty"; topPadding: 20; bottomPadding: 20; text: entry.modelData.title; color: HalvoPalette.muted; font: HalvoType.body }
                }
                Component {
                    id: shotRow
                    HalvoRowButtonStyle {
                        objectName: "shot-switch-row-" + entry.modelData.code
                        selected: entry.modelData.current
                        Accessible.name: entry.modelData.code + " " + entry.modelData.title
                        onClicked: popup.picked(entry.modelData.route)
                        contentItem: RowLayout {
                            spacing: 10
                            Text { Layout.minimumWidth: 30; Layout.alignment: Qt.AlignTop; text: entry.modelData.code; font: HalvoType.label; color: HalvoPalette.ink }
                            Text { Layout.fillWidth: true; text: entry.modelData.title; font: HalvoType.label; color: HalvoPalette.ink; wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight }
                            Text { visible: entry.modelData.cancelled; text: popup.t.cancelled; font: HalvoType.caption; color: HalvoPalette.muted }
                            HalvoShellIcon { visible: entry.modelData.current; glyph: "save"; color: HalvoPalette.link }
                        }
                        background: Rectangle {
                            radius: 6
                            color: entry.modelData.current ? Qt.rgba(HalvoPalette.link.r, HalvoPalette.link.g, HalvoPalette.link.b, 0.1)
                                                            : parent.hovered ? HalvoPalette.hover : "transparent"
                        }
                        padding: 9
                    }
                }
            }
        }
        Text {
            Layout.fillWidth: true
            text: popup.t.hint
            font: HalvoType.caption
            color: HalvoPalette.muted
            wrapMode: Text.Wrap
        }
    }
}
