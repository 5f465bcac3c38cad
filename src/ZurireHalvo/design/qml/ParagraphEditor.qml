import QtQuick
import Halvo.Design

// The multi-line plain-text editor: Inter Regular 16, line spacing 5, 10 inset, in a vertical
// scroller of its own. `text` is the outside value: it is applied only when it differs and never
// while an input method composes, keeping selection and scroll; typing emits `textEdited`, and
// once the owner has handled it `text` is read again (a refused write snaps back).
// `focused` follows keyboard focus. Editable only where HalvoEnv.projectEditable is true.
// Tab and Shift+Tab move the focus on; an editor that `keepsTab` (the script body) types a tab
// instead, and Ctrl+Tab or Ctrl+Shift+Tab moves the focus on.
Flickable {
    id: flick
    property string text
    property string title
    property bool editable: HalvoEnv.projectEditable
    property bool keepsTab: false
    readonly property bool focused: editor.activeFocus
    readonly property alias editor: editor
    readonly property alias sync: sync
    signal textEdited(string text)

    clip: true
    contentWidth: width
    contentHeight: editor.height
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds
    interactive: contentHeight > height

    TextEdit {
        id: editor
        objectName: "paragraph-text"
        width: flick.width
        // fills the viewport, so an empty editor can be clicked anywhere
        height: Math.max(implicitHeight, flick.height)
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.Wrap
        readOnly: !flick.editable
        selectByMouse: true
        persistentSelection: false
        font: HalvoType.body
        color: HalvoPalette.editorInk
        selectionColor: HalvoPalette.selected
        selectedTextColor: HalvoPalette.editorInk
        leftPadding: 10
        rightPadding: 10
        topPadding: 10
        bottomPadding: 10
        Accessible.name: flick.title
        Accessible.role: Accessible.EditableText
        Accessible.multiLine: true
        Accessible.ignored: !visible // an editor a parent hides is not offered
        activeFocusOnTab: true
        Keys.onPressed: function (event) {
            if (event.key !== Qt.Key_Tab && event.key !== Qt.Key_Backtab)
                return
            if (flick.keepsTab && !(event.modifiers & Qt.ControlModifier))
                return
            event.accepted = true
            const forward = event.key === Qt.Key_Tab && !(event.modifiers & Qt.ShiftModifier)
            const next = editor.nextItemInFocusChain(forward)
            if (next && next !== editor)
                next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
        }
        onTextChanged: {
            if (sync.applying)
                return
            const typed = sync.editorText()
            if (typed !== flick.text) {
                flick.textEdited(typed)
                Qt.callLater(flick.showText)
            }
        }
        onCursorPositionChanged: if (activeFocus && !sync.applying) sync.keepCaretVisible()
    }

    ParagraphSync {
        id: sync
        editor: editor
        flickable: flick
        lineSpacing: 5
        function keepCaretVisible() {
            // caret follows typing, as in any text view
            if (!flick.moving && editor.activeFocus && !sync.composing())
                sync.revealCaret()
        }
    }

    function showText() { sync.synchronize(text) }
    onTextChanged: sync.synchronize(text)
    Component.onCompleted: sync.synchronize(text)
    property real lastWidth: width
    onWidthChanged: {
        sync.viewportWidthChanged(lastWidth, width)
        lastWidth = width
    }
}
