import QtQuick
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The Script section of a project: the actions, the save status, the title and the body of the
// script, its hints and the kept source files; the import preview and the viewer of a kept file
// open as sheets. Leaving the section saves at once.
ColumnLayout {
    id: workspace
    required property string projectID
    readonly property alias model: script
    readonly property var t: script.texts

    objectName: "script-workspace"
    spacing: 18

    ScriptWorkspaceModel {
        id: script
        store: PageServices.store
        projectID: workspace.projectID
    }
    Component.onCompleted: script.appeared()
    Component.onDestruction: script.save()

    Text {
        text: workspace.t.title
        font: HalvoType.title
        color: HalvoPalette.ink
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    FirstFit {
        Layout.fillWidth: true
        ScriptActions { model: script }
        ScriptActions { model: script; stacked: true }
    }
    Text {
        objectName: "script-save-state"
        Layout.fillWidth: true
        text: script.saveState
        font: HalvoType.caption
        color: script.saveFailed ? HalvoPalette.danger : HalvoPalette.muted
        wrapMode: Text.Wrap
        Accessible.name: text
    }
    Text {
        objectName: "script-read-only"
        visible: !script.editable
        Layout.fillWidth: true
        text: workspace.t.readOnly
        font: HalvoType.label
        color: HalvoPalette.ink
        wrapMode: Text.Wrap
    }
    HalvoTextField {
        objectName: "script-title"
        Layout.fillWidth: true
        title: workspace.t.titlePlaceholder
        value: script.scriptTitle
        enabled: script.editable
        onTextEdited: script.setTitle(text)
    }
    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 480
        Layout.minimumHeight: 360 + 16
        radius: 8
        color: "transparent"
        border.width: 1
        border.color: HalvoPalette.controlLine
        ParagraphEditor {
            objectName: "script-editor"
            keepsTab: true
            anchors.fill: parent
            anchors.margins: 8
            title: workspace.t.editor
            text: script.scriptText
            editable: script.editable
            onTextEdited: (text) => script.setText(text)
        }
    }
    Text {
        Layout.fillWidth: true
        text: workspace.t.hint
        font: HalvoType.caption
        color: HalvoPalette.muted
        wrapMode: Text.Wrap
    }
    Text {
        objectName: "script-no-body"
        visible: script.bodyEmpty
        Layout.fillWidth: true
        text: workspace.t.noBody
        font: HalvoType.caption
        color: HalvoPalette.muted
        wrapMode: Text.Wrap
    }
    Row {
        objectName: "script-source"
        visible: script.sourceLabel.length > 0
        spacing: 6
        HalvoSymbol { name: "doc.on.doc"; size: 14; anchors.verticalCenter: parent.verticalCenter }
        Text { text: script.sourceLabel; font: HalvoType.caption; color: HalvoPalette.ink }
    }
    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: HalvoPalette.rule }
    ScriptOriginalsSection {
        Layout.fillWidth: true
        model: script.originals
        texts: workspace.t
    }

    ScriptImportSheet { flow: script.importFlow; texts: workspace.t }
    ScriptOriginalViewer { originals: script.originals; texts: workspace.t }
}
