import QtQuick
import QtQuick.Layouts
import Halvo.Design
import Halvo.Shell
import Halvo.Pages

// What a record page shows instead of itself when its record is gone (deleted here or
// elsewhere, undone, removed by a sync): the deleted-record card and a way back to the
// library, through the shell's navigation (which saves first).
HalvoPage {
    id: missing
    required property var shell
    property string language: HalvoEnv.language

    objectName: "missing-record-page"

    ColumnLayout {
        width: parent.width
        spacing: 8
        EmptyViewCard {
            objectName: "missing-record"
            Layout.fillWidth: true
            title: PageKit.text("missing.title", missing.language)
            subtitle: PageKit.text("missing.subtitle", missing.language)
            icon: "folder"
        }
        HalvoPrimaryButtonStyle {
            objectName: "missing-back-to-library"
            text: PageKit.text("missing.back", missing.language)
            Accessible.name: text
            onClicked: missing.shell.go("library")
        }
    }
}
