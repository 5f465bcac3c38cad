import QtQuick
import Halvo.Design

// A disclosure group whose header is one full-width row: the label (at most 3 lines), a
// flexible space and a chevron, all clickable. Without `external` it keeps its own flag
// (starting closed); with `external` true it shows `externalExpanded` and reports clicks
// through `toggled(bool)`.
Column {
    id: group
    // Held by the header alone: a label that changes per keystroke is stored once.
    property alias label: header.label
    // A view in place of the text label (for rows with more than a title).
    property Component labelComponent: null
    property string identity
    property bool external: false
    property bool externalExpanded: false
    property bool localExpanded: false
    property string language: HalvoEnv.language
    readonly property bool expanded: external ? externalExpanded : localExpanded
    default property alias content: body.data
    signal toggled(bool expanded)

    spacing: 4

    HalvoFullRowDisclosureStyle {
        id: header
        width: parent.width
        labelComponent: group.labelComponent
        identity: group.identity
        expanded: group.expanded
        language: group.language
        onClicked: {
            const next = !group.expanded
            if (!group.external)
                group.localExpanded = next
            group.toggled(next)
        }
    }
    Column {
        id: body
        visible: group.expanded
        width: parent.width
        spacing: 8
    }
}
