import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The workspace's action row: import, save, the heading language and the draft PDF export, and
// the progress indicator while a file is read. `stacked` lays them in one column; its controls'
// names end in "-stacked".
GridLayout {
    id: actions
    required property ScriptWorkspaceModel model
    property bool stacked: false
    readonly property string suffix: stacked ? "-stacked" : ""
    readonly property var t: model.texts

    columns: stacked ? 1 : 6
    columnSpacing: 8
    rowSpacing: 8

    HalvoQuietButtonStyle {
        objectName: "script-import" + actions.suffix
        glyph: "add"
        text: actions.t.importFile
        enabled: actions.model.importEnabled
        onClicked: actions.model.importFlow.start()
    }
    HalvoQuietButtonStyle {
        objectName: "script-save" + actions.suffix
        text: actions.t.save
        enabled: actions.model.editable
        onClicked: actions.model.save()
    }
    RowLayout {
        spacing: 8
        Text {
            text: actions.t.headingLanguage
            font: HalvoType.label
            color: HalvoPalette.ink
            Accessible.ignored: true
        }
        HalvoValueMenu {
            identity: "script-heading-language" + actions.suffix
            Layout.minimumWidth: 104
            font: HalvoType.label
            title: actions.t.headingLanguage
            options: actions.model.headingOptions
            selection: actions.model.headingLanguage
            onActivated: (value) => actions.model.headingLanguage = value
        }
    }
    HalvoQuietButtonStyle {
        objectName: "script-export-pdf" + actions.suffix
        glyph: "export"
        text: actions.t.exportDraft
        enabled: !actions.model.bodyEmpty
        onClicked: actions.model.exportScript()
    }
    BusyIndicator {
        objectName: "script-import-busy" + actions.suffix
        visible: actions.model.importBusy
        running: visible
        Accessible.name: actions.t.importFile
        Accessible.ignored: !visible
        implicitWidth: 24
        implicitHeight: 24
    }
    // Keeps the row at its ideal width: the room left over stays at the end.
    Item { visible: !actions.stacked; Layout.fillWidth: true; implicitWidth: 0 }
}
