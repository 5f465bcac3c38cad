import QtQuick
import Halvo.Design
import Halvo.Pages

// A labelled input: a one-line field growing to five lines, or a 140-high paragraph editor; while
// it has focus in an editable project, the suggestions the workspace offers for its text.
Column {
    id: input
    property CallSheetWorkspace workspace
    property string title
    property bool multiline: false
    property string identity
    // Appended to the object name only: inputs that share one identity stay findable apart.
    property string nameSuffix
    property string fieldKey     // the suggestions' key
    property string kind         // the suggestions' kind, else derived from the key
    // What the text is: a key of the sheet, or a person's property.
    property string key
    property string personId
    property string personField
    readonly property alias value: link.value

    readonly property bool editing: multiline ? paragraph.focused : line.activeFocus
    readonly property var suggestions: link.suggestions

    spacing: 8

    function moveFocus(event, forward) {
        event.accepted = true
        const next = line.nextItemInFocusChain(forward)
        if (next && next !== line)
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }

    CallTextLink {
        id: link
        workspace: input.workspace
        key: input.key
        personId: input.personId
        personField: input.personField
        editor: input.multiline ? null : line
        active: input.editing && HalvoEnv.projectEditable
        suggestionKey: input.fieldKey
        suggestionKind: input.kind
    }

    Text {
        width: parent.width
        text: input.title
        font: input.multiline ? HalvoType.emphasis : HalvoType.caption
        color: input.multiline ? HalvoPalette.ink : HalvoPalette.muted
        wrapMode: Text.Wrap
        Accessible.ignored: true
    }
    HalvoInputSurface {
        width: parent.width
        height: input.multiline ? 140 : Math.max(44, lineView.height + 24)
        focused: input.editing
        enabled: HalvoEnv.projectEditable
        ParagraphEditor {
            id: paragraph
            visible: input.multiline
            anchors.fill: parent
            objectName: input.multiline ? input.identity + input.nameSuffix : ""
            Accessible.description: input.identity
            Accessible.ignored: !visible // a one-line input offers only its line
            title: input.title
            // A one-line input keeps its hidden editor empty: typing lays out one editor, not two.
            text: input.multiline ? link.value : ""
            onTextEdited: (text) => link.write(text)
        }
        // Up to five lines are shown; past them the text scrolls to keep the cursor in view.
        Flickable {
            id: lineView
            visible: !input.multiline
            x: 12
            y: 12
            width: parent.width - 24
            height: Math.min(line.height, 5 * fontMetrics.lineSpacing)
            contentWidth: width
            contentHeight: line.height
            clip: true
            // No flicking: a drag selects text; the wheel scrolls only a field that overflows.
            interactive: false
            WheelHandler {
                enabled: lineView.contentHeight > lineView.height
                target: null
                onWheel: (event) => lineView.scrollBy(-event.angleDelta.y / 2)
            }
            function scrollBy(dy) {
                contentY = Math.max(0, Math.min(contentY + dy, contentHeight - height))
            }
            function ensureVisible(r) {
                if (contentY > r.y)
                    contentY = r.y
                else if (contentY + height < r.y + r.height)
                    contentY = r.y + r.height - height
                scrollBy(0)
            }
            onHeightChanged: ensureVisible(line.cursorRectangle)
            TextEdit {
                id: line
                objectName: input.multiline ? "" : (input.identity.length > 0 ? input.identity : input.title) + input.nameSuffix
                width: lineView.width
                font: HalvoType.body
                color: HalvoPalette.ink
                selectionColor: HalvoPalette.tint
                wrapMode: TextEdit.Wrap
                selectByMouse: true
                readOnly: !HalvoEnv.projectEditable
                activeFocusOnTab: true
                Accessible.role: Accessible.EditableText
                Accessible.ignored: !visible // a paragraph input offers only its editor
                Accessible.name: input.title
                Accessible.description: input.identity.length > 0 ? input.identity : input.title
                Keys.onReturnPressed: (event) => event.accepted = true
                // A one-line value: Tab and Shift+Tab move the focus on instead of typing a tab.
                Keys.onTabPressed: (event) => input.moveFocus(event, true)
                Keys.onBacktabPressed: (event) => input.moveFocus(event, false)
                onCursorRectangleChanged: lineView.ensureVisible(cursorRectangle)
                Text {
                    anchors.fill: parent
                    visible: line.length === 0 && line.preeditText.length === 0
                    text: input.title
                    font: HalvoType.body
                    color: HalvoPalette.muted
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
            }
            FontMetrics { id: fontMetrics; font: HalvoType.body }
        }
    }
    Rectangle {
        objectName: "call-input-suggestions"
        visible: input.suggestions.length > 0
        width: parent.width
        height: visible ? suggestionColumn.implicitHeight : 0
        radius: 12
        color: HalvoPalette.canvas
        Column {
            id: suggestionColumn
            width: parent.width
            Repeater {
                model: input.suggestions
                HalvoDisclosureButtonStyle {
                    required property string modelData
                    width: suggestionColumn.width
                    Accessible.name: input.title + ": " + modelData
                    onClicked: {
                        link.write(modelData)
                        line.focus = false
                        paragraph.editor.focus = false
                        input.forceActiveFocus()
                    }
                    contentItem: Row {
                        spacing: 8
                        leftPadding: 12
                        rightPadding: 12
                        HalvoSymbol { name: "text.badge.checkmark"; size: 16 }
                        Text {
                            width: suggestionColumn.width - 60
                            text: modelData
                            font: HalvoType.body
                            color: HalvoPalette.ink
                            wrapMode: Text.Wrap
                            maximumLineCount: 3
                            elide: Text.ElideRight
                        }
                    }
                }
            }
        }
    }
}
