import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design

// One row of the project outline: a project, act or shot node with its disclosure indicator,
// a take, or a shot's New take button.
Item {
    id: rowItem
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
        Qt.callLater(() => rowItem.inPlace = true)
    }

    // A row the outline gains or loses unfolds or folds its height and fades with it; the rows
    // below follow through the list's ordinary layout.
    property real reveal: 1
    ListView.onAdd: if (animated) unfold.restart()
    ListView.onRemove: if (animated) fold.restart()
    NumberAnimation {
        id: unfold
        target: rowItem; property: "reveal"; from: 0; to: 1; duration: rowItem.motionDuration
        easing.type: Easing.Bezier; easing.bezierCurve: HalvoMotion.disclosure.bezier
    }
    SequentialAnimation {
        id: fold
        PropertyAction { target: rowItem; property: "ListView.delayRemove"; value: true }
        NumberAnimation {
            target: rowItem; property: "reveal"; to: 0; duration: rowItem.motionDuration
            easing.type: Easing.Bezier; easing.bezierCurve: HalvoMotion.disclosure.bezier
        }
        PropertyAction { target: rowItem; property: "ListView.delayRemove"; value: false }
    }
    opacity: reveal
    clip: reveal < 1

    implicitHeight: row.kind === "take" ? takeRow.implicitHeight
                  : row.kind === "newTake" ? addRow.implicitHeight : nodeButton.implicitHeight
    height: implicitHeight * reveal

    HalvoDisclosureButtonStyle {
        id: indicator
        visible: rowItem.node
        x: 4 + rowItem.row.depth * 14
        width: 20
        height: 28
        y: 6
        implicitWidth: 20
        implicitHeight: 28
        objectName: rowItem.node ? "tree-disclosure-" + rowItem.row.id : ""
        // not the row's own name: what it folds, exposed as expandable, open or not
        readonly property bool expanded: rowItem.row.expanded === true
        Accessible.name: HalvoEnv.language === "en" ? "Contents of " + rowItem.row.title : rowItem.row.title + " 的内容"
        onClicked: rowItem.shell.sidebar.setExpanded(rowItem.row.id, !rowItem.row.expanded)
        contentItem: HalvoSymbol {
            objectName: "tree-indicator"
            name: "chevron.right"
            size: 12
            color: HalvoPalette.muted
            rotation: rowItem.row.expanded ? 90 : 0
            Behavior on rotation {
                enabled: rowItem.animated && rowItem.inPlace
                NumberAnimation {
                    duration: HalvoMotion.reduced ? 0 : HalvoMotion.disclosure.duration
                    easing.type: Easing.Bezier; easing.bezierCurve: HalvoMotion.disclosure.bezier
                }
            }
        }
    }

    HalvoRowButtonStyle {
        id: nodeButton
        visible: rowItem.node
        objectName: rowItem.node ? "tree-" + rowItem.row.kind + "-" + rowItem.row.id : ""
        x: indicator.x + 20
        width: rowItem.width - x - 4
        opacity: rowItem.row.dimmed ? 0.5 : 1
        Accessible.name: rowItem.row.title
        Accessible.description: rowItem.row.subtitle
        Accessible.selected: rowItem.row.selected
        onClicked: rowItem.shell.sidebar.openTree(rowItem.row.route, rowItem.row.id)
        contentItem: RowLayout {
            spacing: 8
            HalvoSymbol {
                name: rowItem.row.symbol
                color: HalvoPalette.muted
                size: 16
                Layout.preferredWidth: 20
                Layout.alignment: Qt.AlignTop
            }
            ColumnLayout {
                spacing: 3
                Layout.maximumWidth: Math.max(40, nodeButton.width - 28 - 8 - 14)
                Text {
                    text: rowItem.row.title
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    font: HalvoType.body
                    color: HalvoPalette.ink
                    Layout.fillWidth: true
                }
                Text {
                    text: rowItem.row.subtitle
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    font: HalvoType.small
                    color: HalvoPalette.muted
                    Layout.fillWidth: true
                }
            }
            FamilyNavigationDot { selected: rowItem.row.selected; Layout.alignment: Qt.AlignTop; Layout.topMargin: 6 }
            Item { Layout.fillWidth: true }
        }
    }

    // Take and New take rows are few: their buttons are made only for a row of their kind.
    Loader {
        id: takeRow
        active: rowItem.row.kind === "take"
        x: 4 + rowItem.row.depth * 14 + 20
        width: rowItem.width - x - 4
        sourceComponent: HalvoRowButtonStyle {
            objectName: "tree-take-" + rowItem.row.id
            Accessible.name: rowItem.row.title
            Accessible.description: rowItem.row.subtitle
            Accessible.selected: rowItem.row.selected
            onClicked: rowItem.shell.go(rowItem.row.route)
            contentItem: RowLayout {
                HalvoSymbol { name: "doc.text"; size: 14; color: HalvoPalette.ink }
                Text { text: rowItem.row.title; font: HalvoType.caption; color: HalvoPalette.ink }
                FamilyNavigationDot { selected: rowItem.row.selected }
                Item { Layout.fillWidth: true }
                Text { text: rowItem.row.subtitle; font: HalvoType.caption; color: HalvoPalette.muted }
            }
        }
    }

    Loader {
        id: addRow
        active: rowItem.row.kind === "newTake"
        x: 4 + rowItem.row.depth * 14 + 20
        sourceComponent: HalvoInlineButtonStyle {
            objectName: "new-take-" + rowItem.row.id
            glyph: "add"
            text: rowItem.row.title
            font: HalvoType.caption
            enabled: rowItem.row.enabled
            onClicked: rowItem.shell.newTake(rowItem.row.route)
        }
    }
}
