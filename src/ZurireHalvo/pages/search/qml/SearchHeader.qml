import QtQuick
import QtQuick.Controls.Basic
import Halvo.Design
import Halvo.Pages

// The search page's header: heading, the search field with its clear button, the scope tabs.
Item {
    id: header
    required property var model
    required property var page

    implicitHeight: column.implicitHeight + 48
    height: implicitHeight

    Column {
        id: column
        y: 24
        width: parent.width
        spacing: 24

        WorkspaceHeading {
            width: parent.width
            section: header.model.texts.section
            title: header.model.texts.title
            subtitle: header.model.texts.subtitle
            subtitleLines: 2
        }

        HalvoInputSurface {
            width: parent.width
            height: 44
            focused: field.activeFocus
            Row {
                x: 12
                width: parent.width - 12
                height: parent.height
                spacing: 10
                HalvoShellIcon {
                    glyph: "search"
                    color: HalvoPalette.muted
                    anchors.verticalCenter: parent.verticalCenter
                }
                HalvoTextField {
                    id: field
                    objectName: "search-field"
                    plain: true
                    styled: false
                    title: header.model.texts.placeholder
                    Accessible.name: header.model.texts.field
                    font: HalvoType.emphasis
                    width: parent.width - 30 - (clear.visible ? 54 : 12)
                    height: parent.height
                    value: header.model.query
                    focus: true
                    onTextEdited: header.page.edit(text)
                    Component.onCompleted: forceActiveFocus()
                }
                HalvoInlineButtonStyle {
                    id: clear
                    objectName: "search-clear"
                    visible: header.model.clearVisible
                    width: 44
                    height: 44
                    Accessible.name: header.model.texts.clear
                    ToolTip.visible: hovered
                    ToolTip.text: header.model.texts.clear
                    contentItem: HalvoSymbol { name: "xmark.circle.fill"; color: HalvoPalette.muted; size: 18 }
                    onClicked: {
                        header.page.edit("")
                        field.forceActiveFocus()
                    }
                }
            }
        }

        WorkspaceTabs {
            objectName: "search-scope"
            width: parent.width
            titles: header.model.scopeTitles
            selection: header.model.scope
            onActivated: (index) => header.page.choose(index)
        }
    }
}
