import QtQuick
import QtQuick.Controls.Basic
import Halvo.Design

// A card that folds its content away behind a full-width header. With a `stateKey` on a page
// that provides page memory and a route (HalvoEnv), whether it is open is remembered per page;
// otherwise it starts closed each time it is created.
Rectangle {
    id: disclosure
    property string title
    property string summary
    property string icon
    property string stateKey
    property string language: HalvoEnv.language
    default property alias content: body.data
    readonly property bool expanded: state.expanded

    function toggle() { state.toggle() }

    implicitWidth: 320
    implicitHeight: column.implicitHeight
    radius: 24
    color: HalvoPalette.card
    border.width: 1
    border.color: HalvoPalette.rule

    DisclosureState {
        id: state
        stateKey: disclosure.stateKey
        memory: disclosure.HalvoEnv.pageMemory
        route: disclosure.HalvoEnv.pageRoute
    }

    Column {
        id: column
        width: parent.width

        HalvoRowButtonStyle {
            id: header
            objectName: "disclosure-header"
            width: parent.width
            selected: false
            // exposed as expandable, expanded or not
            readonly property bool expanded: disclosure.expanded
            Accessible.name: disclosure.title
            Accessible.description: disclosure.summary
            onClicked: disclosure.toggle()
            contentItem: Item {
                implicitWidth: headerRow.implicitWidth + 32
                implicitHeight: headerRow.implicitHeight + 32
                Row {
                    id: headerRow
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 10
                    Item {
                        width: 20
                        height: 20
                        anchors.verticalCenter: parent.verticalCenter
                        HalvoSymbol { anchors.centerIn: parent; name: disclosure.icon; color: HalvoPalette.muted }
                    }
                    Column {
                        width: headerRow.width - 20 - 10 - 10 - 16
                        spacing: 5
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            width: parent.width
                            text: disclosure.title
                            font: HalvoType.font(13, HalvoType.Semibold)
                            color: HalvoPalette.ink
                            wrapMode: Text.Wrap
                        }
                        Text {
                            objectName: "disclosure-summary"
                            visible: !disclosure.expanded && disclosure.summary.length > 0
                            width: parent.width
                            text: disclosure.summary
                            font: HalvoType.caption
                            color: HalvoPalette.muted
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                    }
                    HalvoSymbol {
                        name: "chevron.down"
                        size: 12
                        color: HalvoPalette.ink
                        anchors.verticalCenter: parent.verticalCenter
                        rotation: disclosure.expanded ? 180 : 0
                        Behavior on rotation {
                            enabled: !HalvoMotion.reduced
                            NumberAnimation { duration: HalvoMotion.disclosure.duration; easing.type: Easing.Bezier; easing.bezierCurve: HalvoMotion.disclosure.bezier }
                        }
                    }
                }
            }
        }
        Rectangle {
            visible: disclosure.expanded
            width: parent.width
            height: 1
            color: HalvoPalette.rule
        }
        Item {
            id: contentArea
            objectName: "disclosure-content"
            clip: true // the content stays inside the card; the header's focus ring may not
            visible: disclosure.expanded || fade.running
            width: parent.width
            height: visible ? body.implicitHeight + 40 : 0
            opacity: disclosure.expanded ? 1 : 0
            Behavior on opacity {
                enabled: !HalvoMotion.reduced
                NumberAnimation { id: fade; duration: HalvoMotion.disclosure.duration; easing.type: Easing.Bezier; easing.bezierCurve: HalvoMotion.disclosure.bezier }
            }
            Column {
                id: body
                x: 20
                y: 20
                width: parent.width - 40
                spacing: 12
            }
        }
    }
}
