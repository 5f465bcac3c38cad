import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design

// The page of a route until its own page exists: the record's title on an empty-state card, or
// the missing-record card when the route names a record the library does not hold.
Item {
    id: page
    required property var shell
    property string routeKey
    signal newProjectRequested()


    objectName: "page-" + shell.navigation.routeKind

    HalvoPage {
        anchors.fill: parent
        title: page.shell.title

        ColumnLayout {
            width: parent.width
            spacing: 16

            HalvoProjectScope {
                objectName: "project-scope"
                visible: page.shell.projectScoped
                canEdit: page.shell.projectEditable
                Layout.fillWidth: true
            }
            EmptyViewCard {
                objectName: page.shell.recordMissing ? "missing-record" : "page-placeholder"
                Layout.fillWidth: true
                title: page.shell.recordMissing ? page.shell.texts.missingTitle : page.shell.title
                subtitle: page.shell.recordMissing ? page.shell.texts.missingText : page.shell.texts.pageSoon
                icon: page.shell.recordMissing ? "folder" : "doc.text"
            }
            HalvoPrimaryButtonStyle {
                visible: page.shell.recordMissing
                text: page.shell.texts.backToLibrary
                onClicked: page.shell.go("library")
            }
            HalvoQuietButtonStyle {
                visible: page.shell.navigation.routeKind === "library"
                objectName: "library-new-project"
                glyph: "add"
                text: page.shell.texts.newProject
                enabled: !page.shell.alerts.loadFailed
                onClicked: page.newProjectRequested()
            }
        }
    }
}
