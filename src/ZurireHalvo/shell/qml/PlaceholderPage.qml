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
        title: page.shell.status.title

        ColumnLayout {
            width: parent.width
            spacing: 16

            HalvoProjectScope {
                objectName: "project-scope"
                visible: page.shell.status.projectScoped
                canEdit: page.shell.status.projectEditable
                Layout.fillWidth: true
            }
            EmptyViewCard {
                objectName: page.shell.status.recordMissing ? "missing-record" : "page-placeholder"
                Layout.fillWidth: true
                title: page.shell.status.recordMissing ? page.shell.texts.missingTitle : page.shell.status.title
                subtitle: page.shell.status.recordMissing ? page.shell.texts.missingText : page.shell.texts.pageSoon
                icon: page.shell.status.recordMissing ? "folder" : "doc.text"
            }
            HalvoPrimaryButtonStyle {
                visible: page.shell.status.recordMissing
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
