import QtQuick
import QtTest
import Halvo.Design

Item {
    id: root
    width: 500
    height: 400

    property string bound: ""

    Component {
        id: editorComponent
        ParagraphEditor {
            width: 300
            height: 120
            title: "Notes"
            text: root.bound
            onTextEdited: function (t) { root.bound = t }
        }
    }

    TestCase {
        name: "ParagraphEditor"
        when: windowShown

        function make(text) {
            root.bound = text
            const editor = createTemporaryObject(editorComponent, root)
            verify(editor)
            editor.editor.forceActiveFocus()
            return editor
        }

        function longText() {
            let lines = []
            for (let i = 0; i < 60; ++i)
                lines.push("Line " + i + " of a long paragraph 镜头说明")
            return lines.join("\n")
        }

        function test_typingInTheMiddleSurvivesRepeatedRefreshes() {
            const e = make("abcdef")
            e.editor.cursorPosition = 3
            keyClick(Qt.Key_X)
            compare(root.bound, "abcxdef")
            for (let i = 0; i < 5; ++i) {
                verify(!e.sync.synchronize(root.bound)) // same text: nothing applied
                compare(e.editor.cursorPosition, 4)
            }
            keyClick(Qt.Key_Y)
            compare(root.bound, "abcxydef")
        }

        function test_selectionIsKeptAndReplacedByTyping() {
            const e = make("hello world")
            e.editor.select(2, 4)
            root.bound = "hello world" // unchanged: no signal, nothing to do
            e.sync.synchronize(root.bound)
            compare(e.editor.selectionStart, 2)
            compare(e.editor.selectionEnd, 4)
            keyClick(Qt.Key_Z)
            compare(root.bound, "hezo world")
        }

        function test_compositionIsNeverDisturbed() {
            const e = make("ab")
            e.editor.cursorPosition = 2
            inputMethod.compose(e.editor, "zhong")
            verify(e.editor.inputMethodComposing || e.editor.preeditText.length > 0)
            root.bound = "stale text from an earlier save"
            compare(e.editor.text, "ab")
            compare(e.editor.preeditText, "zhong")

            inputMethod.commit(e.editor, "中")
            compare(e.editor.preeditText, "")
            compare(e.editor.text, "ab中")
            compare(root.bound, "ab中") // published on commit
            e.sync.synchronize(root.bound)
            compare(e.editor.cursorPosition, 3)
        }

        function test_outsideReplacementClampsSelectionAndClearsUndo() {
            const e = make(longText())
            e.editor.cursorPosition = e.editor.length - 3
            keyClick(Qt.Key_Q)
            verify(e.editor.canUndo)
            root.bound = "xy"
            compare(e.editor.text, "xy")
            verify(e.editor.selectionStart <= 2)
            verify(e.editor.cursorPosition <= 2)
            verify(!e.editor.canUndo)
        }

        function test_scrollPositionIsKeptAcrossAnOutsideReplacement() {
            const e = make(longText())
            e.editor.focus = false
            e.editor.cursorPosition = 0
            wait(0)
            verify(e.contentHeight > e.height)
            e.contentY = 200
            root.bound = longText().replace("Line 59", "Line fifty-nine")
            compare(e.editor.text.indexOf("fifty-nine") > 0, true)
            compare(e.contentY, 200)
        }

        function test_aShorterOutsideTextIsNeverScrolledOutOfView() {
            const e = make(longText())
            e.editor.focus = false
            wait(0)
            e.contentY = 400
            root.bound = "xy"
            compare(e.contentY, 0)
            root.bound = longText()
            e.contentY = e.contentHeight - e.height
            root.bound = longText().split("\n").slice(0, 20).join("\n") // still longer than the view
            compare(e.contentY, e.contentHeight - e.height)
            verify(e.contentY > 0)
        }

        function test_emptyEditorFillsTheViewport() {
            const e = make("")
            verify(e.editor.height >= e.height)
            e.width = 300
            e.height = 220
            verify(e.editor.height >= 220)
        }

        function test_widthChangeRevealsTheCaretOnce() {
            const e = make(longText())
            e.editor.cursorPosition = e.editor.length
            e.contentY = 0
            e.height = 100 // height only: no reveal
            compare(e.sync.revealPending, false)
            compare(e.contentY, 0)
            e.width = 340
            compare(e.sync.revealPending, true)
            e.width = 360 // a reveal is queued already
            tryCompare(e.sync, "revealPending", false)
            verify(e.contentY > 0)
            const rect = e.editor.cursorRectangle
            verify(rect.y >= e.contentY && rect.y + rect.height <= e.contentY + e.height + 1)
            e.width = 360.3 // less than half a point
            compare(e.sync.revealPending, false)
        }

        function test_untouchedCharactersSurviveAnEdit() {
            const original = "a\u00a0b\nsecond\u2028line"
            const e = make(original)
            compare(root.bound, original) // building the editor publishes nothing
            compare(e.sync.editorText(), original)
            e.editor.cursorPosition = e.editor.length
            keyClick(Qt.Key_Z)
            compare(root.bound, original + "z") // the no-break space is still there
        }

        // The document keeps one kind of paragraph break; the text as given keeps its own.
        function test_lineBreaksOfEveryFormSurviveAnEdit_data() {
            return [
                {tag: "crlf", text: "one\r\ntwo\r\n\r\nthree"},
                {tag: "cr", text: "one\rtwo"},
                {tag: "paragraph separator", text: "one\u2029two"},
                {tag: "mixed", text: "a\r\nb\nc\rd\u2029e"},
                {tag: "lf then cr", text: "a\n\rb"},
                {tag: "trailing crlf", text: "last line\r\n"},
                {tag: "frame markers", text: "a\ufdd0b\ufdd1c"},
            ]
        }
        function test_lineBreaksOfEveryFormSurviveAnEdit(data) {
            const e = make(data.text)
            compare(e.sync.editorText(), data.text)
            verify(!e.sync.synchronize(data.text)) // the same text again: nothing to apply
            e.editor.cursorPosition = 0
            keyClick(Qt.Key_Z)
            compare(root.bound, "z" + data.text)
            e.editor.cursorPosition = e.editor.length
            keyClick(Qt.Key_Y)
            compare(root.bound, "z" + data.text + "y")
        }

        function test_breaksAroundAnEditKeepTheirForm() {
            const e = make("one\r\ntwo\r\nthree")
            e.editor.cursorPosition = 3 // end of "one"
            keyClick(Qt.Key_Return)
            compare(root.bound, "one\r\n\ntwo\r\nthree") // the new break is a plain line feed
            keyClick(Qt.Key_Backspace)
            compare(root.bound, "one\r\ntwo\r\nthree")
            // a selection across a break: the replaced break goes, the others stay
            e.editor.select(2, 5) // "e", the break, "t"
            keyClick(Qt.Key_X)
            compare(root.bound, "onxwo\r\nthree")
            keyClick(Qt.Key_Z, Qt.ControlModifier) // undo brings the break back as typed text
            compare(e.editor.text, "one\ntwo\nthree")
            compare(root.bound.replace(/\r\n|\n/g, "|"), "one|two|three")
            verify(root.bound.endsWith("two\r\nthree"))
        }

        function test_endingEditingClearsFocused() {
            const e = make("abc")
            verify(e.focused)
            e.editor.cursorPosition = 3
            keyClick(Qt.Key_D)
            e.editor.focus = false
            compare(root.bound, "abcd")
            verify(!e.focused)
        }
    }

    Component {
        id: focusChain
        Column {
            property alias before: before
            property alias paragraph: paragraph
            property alias after: after
            property alias keepsTab: paragraph.keepsTab
            HalvoQuietButtonStyle { id: before; text: "Before" }
            ParagraphEditor {
                id: paragraph
                width: 300
                height: 120
                title: "Notes"
                text: root.bound
                onTextEdited: function (t) { root.bound = t }
            }
            HalvoQuietButtonStyle { id: after; text: "After" }
        }
    }

    TestCase {
        name: "ParagraphEditorKeyboard"
        when: windowShown
        // Tab and Shift+Tab go through the editor like any field and type nothing into it.
        function test_tabGoesThroughTheEditor() {
            root.bound = "abc"
            const chain = createTemporaryObject(focusChain, root)
            chain.before.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            verify(chain.paragraph.focused)
            chain.paragraph.editor.cursorPosition = 3
            keyClick(Qt.Key_Tab)
            verify(chain.after.activeFocus)
            keyClick(Qt.Key_Backtab)
            verify(chain.paragraph.focused)
            keyClick(Qt.Key_Backtab)
            verify(chain.before.activeFocus)
            compare(root.bound, "abc")
        }

        // An editor that keeps Tab types a tab; Ctrl+Tab and Ctrl+Shift+Tab move on.
        function test_tabReachesTheEditorAndControlTabLeavesIt() {
            root.bound = "abc"
            const chain = createTemporaryObject(focusChain, root)
            chain.keepsTab = true
            chain.before.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            verify(chain.paragraph.focused)
            chain.paragraph.editor.cursorPosition = 3
            keyClick(Qt.Key_Tab)
            compare(root.bound, "abc\t")
            verify(chain.paragraph.focused)
            keyClick(Qt.Key_Tab, Qt.ControlModifier)
            verify(chain.after.activeFocus)
            compare(root.bound, "abc\t")
            keyClick(Qt.Key_Backtab)
            verify(chain.paragraph.focused)
            keyClick(Qt.Key_Backtab, Qt.ControlModifier | Qt.ShiftModifier)
            verify(chain.before.activeFocus)
            compare(root.bound, "abc\t")
        }
    }

    Component {
        id: readOnlyComponent
        Item {
            HalvoEnv.projectEditable: false
            property alias editor: inner
            ParagraphEditor { id: inner; width: 300; height: 120; text: "fixed" }
        }
    }

    TestCase {
        name: "ParagraphEditorReadOnly"
        when: windowShown
        function test_notEditableOutsideAnEditableProject() {
            const scope = createTemporaryObject(readOnlyComponent, root)
            verify(scope.editor.editor.readOnly)
            scope.editor.editor.forceActiveFocus()
            keyClick(Qt.Key_A)
            compare(scope.editor.editor.text, "fixed")
        }
    }
}
