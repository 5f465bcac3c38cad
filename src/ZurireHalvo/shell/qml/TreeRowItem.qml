import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design

// One row of the project outline: a project, act or shot node with its disclosure indicator,
// a take, or a shot's New take button.
Item {
    id: item
    required property var modelData
    required property var shell
    readonly property var row: modelData
    readonly property bool node: row.kind === "project" || row.kind === "act" || row.kind === "shot"

    // The indicator turns with the list's disclosure motion, but not while a pooled row is being
    // handed another record.
    readonly property bool animated: ListView.view ? ListView.view.animated === true : false
    readonly property int motionDuration: ListView.view ? ListView.view.motionDuration : 0
    property bool inPlace: true
    // A pooled row is only culled by the list: hidden, it is not read out by a screen reader.
    property bool pooled: false
    visible: !pooled
    ListView.onPooled: { inPlace = false; pooled = true }
    // A row taken back from the pool may have been mid-fold when it left.
    ListView.onReused: {
        unfold.stop()
        fold.stop()
        reveal = 1
        pooled = false
        Qt.callLater(() => item.inPlace = true)
    }

    // A row the outline gains or loses unfolds or folds its height and fades with it; the rows
    // below follow through the list's ordinary layout.
    property real reveal: 1
    ListView.onAdd: if (animated) unfold.restart()
    ListView.onRemove: if (animated) fold.restart()
    NumberAnimation {
        id: unfold
        target: item; property: "reveal"; from: 0; to: 1; duration: item.motionDuration
        easing.type: Easing.Bezier; easing.bezierCurve: HalvoMotion.disclosure.bezier
    }
    SequentialAnimation {
        id: fold
        PropertyAction { target: item; property: "ListView.delayRemove"; value: true }
        NumberAnimation {
            target: item; property: "reveal"; to: 0; duration: item.motionDuration
            easing.type: Easing.Bezier; easing.bezierCurve: HalvoMotion.disclosure.bezier
        }
        PropertyAction { target: item; property: "ListView.delayRemove"; value: false }
    }
    opacity: reveal
    clip: reveal < 1

    implicitHeight: row.kind === "take" ? takeButton.implicitHeight
                  : row.kind === "newTake" ? addButton.implicitHeight : nodeButton.implicitHeight
    height: implicitHeight * reveal

    HalvoDisclosureButtonStyle {
        id: indicator
        visible: item.node
        x: 4 + item.row.depth * 14
        width: 20
        height: 28
        y: 6
        implicitWidth: 20
        implicitHeight: 28
        Accessible.name: item.row.title
        onClicked: item.shell.setExpanded(item.row.id, !item.row.expanded)
        contentItem: HalvoSymbol {
            objectName: "tree-indicator"
            name: "chevron.right"
            size: 12
            color: HalvoPalette.muted
            rotation: item.row.expanded ? 90 : 0
            Behavior on rotation {
                enabled: item.animated && item.inPlace
                NumberAnimation {
                    duration: HalvoMotion.reduced ? 0 : HalvoMotion.disclosure.duration
                    easing.type: Easing.Bezier; easing.bezierCurve: HalvoMotion.disclosure.bezier
                }
            }
        }
    }

    HalvoRowButtonStyle {
        id: nodeButton
        visible: item.node
        objectName: "tree-" + item.row.kind + "-" + item.row.id
        x: indicator.x + 20
        width: item.width - x - 4
        opacity: item.row.dimmed ? 0.5 : 1
        Accessible.name: item.row.title
        Accessible.description: item.row.subtitle
        Accessible.selected: item.row.selected
        onClicked: item.shell.openTree(item.row.route, item.row.id)
        contentItem: RowLayout {
            spacing: 8
            HalvoSymbol {
                name: item.row.symbol
                color: HalvoPalette.muted
                size: 16
                Layout.preferredWidth: 20
                Layout.alignment: Qt.AlignTop
            }
            ColumnLayout {
                spacing: 3
                Layout.maximumWidth: Math.max(40, nodeButton.width - 28 - 8 - 14)
                Text {
                    text: item.row.title
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    font: HalvoType.body
                    color: HalvoPalette.ink
                    Layout.fillWidth: true
                }
                Text {
                    text: item.row.subtitle
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    font: HalvoType.small
                    color: HalvoPalette.muted
                    Layout.fillWidth: true
                }
            }
            FamilyNavigationDot { selected: item.row.selected; Layout.alignment: Qt.AlignTop; Layout.topMargin: 6 }
            Item { Layout.fillWidth: true }
        }
    }

    HalvoRowButtonStyle {
        id: takeButton
        visible: item.row.kind === "take"
        objectName: "tree-take-" + item.row.id
        x: 4 + item.row.depth * 14 + 20
        width: item.width - x - 4
        Accessible.name: item.row.title
        Accessible.description: item.row.subtitle
        Accessible.selected: item.row.selected
        onClicked: item.shell.go(item.row.route)
        contentItem: RowLayout {
            HalvoSymbol { name: "doc.text"; size: 14; color: HalvoPalette.ink }
            Text { text: item.row.title; font: HalvoType.caption; color: HalvoPalette.ink }
            FamilyNavigationDot { selected: item.row.selected }
            Item { Layout.fillWidth: true }
            Text { text: item.row.subtitle; font: HalvoType.caption; color: HalvoPalette.muted }
        }
    }

    HalvoInlineButtonStyle {
        id: addButton
        visible: item.row.kind === "newTake"
        objectName: "new-take-" + item.row.id
        x: 4 + item.row.depth * 14 + 20
        glyph: "add"
        text: item.row.title
        font: HalvoType.caption
        enabled: item.row.enabled
        onClicked: item.shell.newTake(item.row.route)
    }
}
