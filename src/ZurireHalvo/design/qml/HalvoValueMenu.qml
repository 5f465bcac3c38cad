import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Halvo.Design

// The pop-up choice: a full-width field showing the current choice (optionally after `title`)
// and a chevron, opening a menu of all options with the current one checked. `options` is a
// list of {value, title}; choosing one emits `activated(value)` (the caller sets `selection`).
T.Button {
    id: control
    property string title
    property var selection
    property var options: []
    property bool showsTitle: false
    property string identity
    readonly property string selected: ValueMenuRules.selectedTitle(title, selection, options)
    signal activated(var value)
    readonly property alias popup: popup

    objectName: identity
    hoverEnabled: true
    // Hidden buttons are not read out; the accessible Press acts as a click.
    Accessible.ignored: !visible
    Accessible.onPressAction: if (enabled) clicked()
    leftPadding: 12
    rightPadding: 12
    topPadding: 10
    bottomPadding: 10
    implicitWidth: Math.max(120, face.implicitWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(44, face.implicitHeight + topPadding + bottomPadding)
    opacity: enabled ? 1 : 0.45
    Accessible.role: Accessible.ComboBox
    // the title, then the choice shown
    Accessible.name: selected.length > 0 && selected !== title ? title + ": " + selected : title

    onClicked: {
        // the menu gives the keyboard focus back when it closes, with the ring if it had one
        popup.returnReason = control.visualFocus ? Qt.TabFocusReason : Qt.PopupFocusReason
        popup.open()
    }

    contentItem: Item {
        id: face
        implicitWidth: (control.showsTitle ? titleText.implicitWidth + 8 : 0) + natural.implicitWidth + 8 + 10 + chevron.width
        Text {
            id: natural // the choice's one-line width
            visible: false
            text: control.selected
            font: control.font
        }
        implicitHeight: Math.max(choice.implicitHeight, 20)
        Text {
            id: titleText
            visible: control.showsTitle
            text: control.title
            font: control.font
            color: HalvoPalette.muted
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: choice
            objectName: "value-menu-choice"
            text: control.selected
            font: control.font
            color: HalvoPalette.ink
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft // wrapped lines stay leading-aligned
            readonly property real room: face.width - chevron.width - 10 - (control.showsTitle ? titleText.implicitWidth + 8 : 8)
            width: Math.max(1, Math.min(natural.implicitWidth, room))
            x: control.showsTitle ? face.width - chevron.width - 10 - width : 0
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
    HalvoControlFocusRing { focused: control.enabled && control.visualFocus }

    Menu {
        id: popup
        property int returnReason: Qt.PopupFocusReason
        onClosed: {
            control.forceActiveFocus(returnReason)
            control.focusReason = returnReason // the popup may have given focus back already
        }
        y: control.height + 4
        width: control.width
        Repeater {
            model: control.options
            MenuItem {
                id: item
                required property var modelData
                readonly property bool current: ValueMenuRules.isCurrent(control.selection, modelData)
                text: ValueMenuRules.optionTitle(modelData)
                onTriggered: control.activated(ValueMenuRules.optionValue(modelData))
                contentItem: HalvoShellLabelStyle {
                    glyph: item.current ? "save" : ""
                    title: item.text
                    font: control.font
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
