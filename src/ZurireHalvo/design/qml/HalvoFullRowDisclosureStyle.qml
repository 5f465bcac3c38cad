import QtQuick
import Halvo.Design

// The header row of an expandable group, in the disclosure button style; its accessibility
// value reads "Expanded"/"Collapsed" in English and "已展开"/"已收起" otherwise.
HalvoDisclosureButtonStyle {
    id: header
    property string label
    property Component labelComponent: null
    property string identity
    property bool expanded: false
    property string language
    readonly property string stateText: language === "en" ? (expanded ? "Expanded" : "Collapsed")
                                                            : (expanded ? "已展开" : "已收起")

    objectName: identity
    Accessible.name: label
    Accessible.description: stateText

    contentItem: Item {
        readonly property Item labelItem: header.labelComponent ? labelLoader.item : labelText
        implicitWidth: (labelItem ? labelItem.implicitWidth : 0) + 8 + 12 + 12
        implicitHeight: Math.max(44, labelItem ? labelItem.implicitHeight : 0)
        Loader {
            id: labelLoader
            active: header.labelComponent !== null
            sourceComponent: header.labelComponent
            width: parent.width - 12 - 12 - 8
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: labelText
            visible: header.labelComponent === null
            objectName: "group-label"
            // Empty while a label view is shown: a hidden text is not laid out on every change.
            text: header.labelComponent === null ? header.label : ""
            font: HalvoType.body
            color: HalvoPalette.ink
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            width: Math.min(implicitWidth, parent.width - 12 - 12 - 8)
            anchors.verticalCenter: parent.verticalCenter
        }
        HalvoSymbol {
            name: header.expanded ? "chevron.up" : "chevron.down"
            size: 12
            color: HalvoPalette.muted
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
