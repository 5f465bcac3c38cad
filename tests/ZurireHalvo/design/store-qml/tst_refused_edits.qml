import QtQuick
import QtTest
import Halvo.Design

// Every shared input over a real store: a refused write snaps back to the stored value, an
// accepted one keeps the typing, and an input method's composition is never disturbed.
Item {
    id: root
    width: 600
    height: 500

    Component {
        id: textField
        HalvoTextField {
            property QtObject project
            readonly property Item input: this
            readonly property string stored: project.title
            width: 300
            title: "Title"
            value: project.title
            onTextEdited: project.setTitle(text)
        }
    }
    Component {
        id: finishingField
        HalvoTextField {
            property QtObject project
            width: 300
            title: "Title"
            value: project.title
            commitsOnFinish: true
            onEditingFinished: project.setTitle(text)
        }
    }
    Component {
        id: labeledInput
        LabeledInput {
            property QtObject project
            readonly property Item input: field
            readonly property string stored: project.title
            width: 300
            label: "Title"
            value: project.title
            onValueEdited: (text) => project.setTitle(text)
        }
    }
    Component {
        id: parameterField
        ParametersEditor {
            property QtObject project
            readonly property Item input: findChild(this, "parameter-manufacturer")
            readonly property string stored: project.defaults.manufacturer || ""
            width: 500
            language: "en"
            parameters: project.defaults
            onEdited: (p) => project.setDefaults(p)
        }
    }
    Component {
        id: paragraphField
        ParagraphField {
            property QtObject project
            readonly property Item input: editor.editor
            readonly property string stored: project.notes
            width: 300
            title: "Notes"
            text: project.notes
            onTextEdited: (t) => project.setNotes(t)
        }
    }

    function findChild(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findChild(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    TestCase {
        name: "RefusedEdits"
        when: windowShown

        function init_data() {
            return [
                { tag: "HalvoTextField", component: textField },
                { tag: "LabeledInput", component: labeledInput },
                { tag: "parameter field", component: parameterField },
                { tag: "paragraph editor", component: paragraphField },
            ]
        }

        function make(data, project) {
            const made = createTemporaryObject(data.component, root, { project: project })
            verify(made)
            verify(made.input)
            made.input.forceActiveFocus()
            made.input.cursorPosition = made.input.length
            return made
        }

        function test_refusedTypingSnapsBack_data() { return init_data() }
        function test_refusedTypingSnapsBack(data) {
            verify(!sharedProject.editable)
            const made = make(data, sharedProject)
            const before = made.stored
            verify(before.length > 0)
            keyClick(Qt.Key_X)
            tryCompare(made.input, "text", before)
            compare(made.stored, before)
            keyClick(Qt.Key_Backspace)
            tryCompare(made.input, "text", before)
            compare(made.stored, before)
        }

        function test_acceptedTypingIsKept_data() { return init_data() }
        function test_acceptedTypingIsKept(data) {
            verify(ownProject.editable)
            const made = make(data, ownProject)
            const before = made.stored
            keyClick(Qt.Key_X)
            keyClick(Qt.Key_Y)
            compare(made.stored, before + "xy")
            wait(0)
            compare(made.input.text, before + "xy")
            keyClick(Qt.Key_Backspace)
            keyClick(Qt.Key_Backspace)
            wait(0)
            compare(made.stored, before)
            compare(made.input.text, before)
        }

        // A field that writes when editing finishes keeps the typing until then.
        function test_aFieldWritingOnFinishSnapsBackOnlyAfterIt_data() {
            return [
                { tag: "refused", project: sharedProject, kept: false },
                { tag: "accepted", project: ownProject, kept: true },
            ]
        }
        function test_aFieldWritingOnFinishSnapsBackOnlyAfterIt(data) {
            const field = createTemporaryObject(finishingField, root, { project: data.project })
            const before = data.project.title
            field.forceActiveFocus()
            field.cursorPosition = field.length
            keyClick(Qt.Key_Q)
            keyClick(Qt.Key_R)
            wait(0)
            compare(field.text, before + "qr")
            compare(data.project.title, before)
            keyClick(Qt.Key_Return)
            wait(0)
            compare(data.project.title, data.kept ? before + "qr" : before)
            compare(field.text, data.project.title)
            if (data.kept)
                data.project.setTitle(before)
        }

        function test_compositionSurvivesAndItsRefusedCommitSnapsBack_data() { return init_data() }
        function test_compositionSurvivesAndItsRefusedCommitSnapsBack(data) {
            const made = make(data, sharedProject)
            const before = made.stored
            inputMethod.compose(made.input, "gang")
            wait(0)
            compare(made.input.preeditText, "gang")
            compare(made.input.text, before)
            inputMethod.commit(made.input, "港")
            tryCompare(made.input, "text", before)
            compare(made.stored, before)
        }
    }
}
