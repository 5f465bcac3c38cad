import QtQuick
import QtQuick.Layouts
import Halvo.Design
import Halvo.Shell
import Halvo.Pages

// The Details section: project name and notes, the project defaults and the delete button.
ColumnLayout {
    id: details
    required property var shell
    required property var model
    spacing: 24

    WorkspaceOpenSection {
        Layout.fillWidth: true
        title: details.model.texts.detailsTitle
        icon: "text.alignleft"
        ColumnLayout {
            width: parent.width
            spacing: 16
            LabeledInput {
                objectName: "project-name"
                Layout.fillWidth: true
                label: details.model.texts.projectName
                value: details.model.title
                onValueEdited: (text) => details.model.setTitle(text)
            }
            ParagraphField {
                objectName: "project-notes"
                Layout.fillWidth: true
                title: details.model.texts.projectNotes
                text: details.model.notes
                editorHeight: 180
                onTextEdited: (text) => details.model.setNotes(text)
            }
        }
    }
    HalvoDisclosure {
        objectName: "project-defaults"
        Layout.fillWidth: true
        title: details.model.texts.defaultsTitle
        summary: details.model.texts.defaultsSummary
        icon: "slider.horizontal.3"
        stateKey: "project-defaults"
        ParametersEditor {
            width: parent.width
            parameters: details.model.defaults
            onEdited: (parameters) => details.model.setDefaults(parameters)
        }
    }
    HalvoDeleteButton {
        shell: details.shell
        recordID: details.model.projectID
        title: details.model.texts.deleteProject
    }
}
