import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Halvo.Design

// The pop-up choice: a full-width field showing the current choice (optionally after `title`)
// and a chevron, opening a menu of all options with the current one checked. `options` is a
// list of {value, title}; choosing one emits `activated(value)` (the caller sets `selection`).
T.Button {
    id: menu
    property string title
    property var selection
    property var options: []
    property bool showsTitle: false
    property string identity
    readonly property string selected: ValueMenuRules.selectedTitle(title, selection, options)
    signal activated(var value)

    objectName: identity
    hoverEnabled: true
    leftPadding: 12
    rightPadding: 12
    topPadding: 10
    bottomPadding: 10
    implicitWidth: Math.max(120, face.implicitWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(44, face.implicitHeight + topPadding + bottomPadding)
    opacity: enabled ? 1 : 0.45
    Accessible.role: Accessible.ComboBox
    Accessible.name: title
    Accessible.description: selected

    onClicked: popup.open()

    contentItem: Item {
        id: face
        implicitWidth: (menu.showsTitle ? titleText.implicitWidth + 8 : 0) + natural.implicitWidth + 8 + 10 + chevron.width
        Text {
            id: natural // the choice's one-line width
            visible: false
            text: menu.selected
            font: menu.font
        }
        implicitHeight: Math.max(choice.implicitHeight, 20)
        Text {
            id: titleText
            visible: menu.showsTitle
            text: menu.title
            font: menu.font
            color: HalvoPalette.muted
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: choice
            objectName: "value-menu-choice"
            text: menu.selected
            font: menu.font
            color: HalvoPalette.ink
            wrapMode: Text.Wrap
            horizontalAlignment: menu.showsTitle ? Text.AlignRight : Text.AlignLeft
            readonly property real room: face.width - chevron.width - 10 - (menu.showsTitle ? titleText.implicitWidth + 8 : 8)
            width: Math.max(1, Math.min(natural.implicitWidth, room))
            x: menu.showsTitle ? face.width - chevron.width - 10 - width : 0
            anchors.verticalCenter: parent.verticalCenter
        }
        HalvoSymbol {
            id: chevron
            name: "chevron.down"
            size: 12
            color: HalvoPalette.ink
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    background: Rectangle {
        radius: 8
        color: HalvoPalette.card
        border.width: 1
        border.color: HalvoPalette.controlLine
    }
    HalvoControlFocusRing { focused: menu.enabled && menu.visualFocus }

    Menu {
        id: popup
        y: menu.height + 4
        width: menu.width
        Repeater {
            model: menu.options
            MenuItem {
                id: item
                required property var modelData
                readonly property bool current: ValueMenuRules.isCurrent(menu.selection, modelData)
                text: ValueMenuRules.optionTitle(modelData)
                onTriggered: menu.activated(ValueMenuRules.optionValue(modelData))
                contentItem: HalvoShellLabelStyle {
                    glyph: item.current ? "save" : ""
                    title: item.text
                    font: menu.font
                    color: HalvoPalette.ink
                }
                background: Rectangle {
                    color: item.highlighted ? HalvoPalette.hover : "transparent"
                    radius: 6
                }
            }
        }
        background: Rectangle {
            implicitWidth: 200
            color: HalvoPalette.card
            border.color: HalvoPalette.rule
            radius: 8
        }
    }
}
