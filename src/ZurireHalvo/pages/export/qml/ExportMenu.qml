import QtQuick
import QtQuick.Controls.Basic
import Halvo.Design
import Halvo.Pages

// The project heading's "Export PDF" menu: the shot list (its export sheet), storyboard,
// shoot report and one entry per call sheet by date.
HalvoQuietButtonStyle {
    id: button
    property string projectID

    objectName: "export-menu"
    glyph: "export"
    text: exports.texts.menu || ""
    Accessible.name: text
    onClicked: menu.popup(button, 0, button.height)

    ExportMenuModel {
        id: exports
        store: PageServices.store
        projectID: button.projectID
    }

    ShotListExportView { id: shotList; identity: "export-shot-list-sheet" }

    HalvoMenu {
        id: menu
        HalvoMenuItem {
            objectName: "export-shot-list"
            text: exports.texts.shotList || ""
            onTriggered: shotList.present(button.projectID)
        }
        HalvoMenuItem {
            objectName: "export-storyboard"
            text: exports.texts.storyboard || ""
            onTriggered: exports.saveStoryboard()
        }
        HalvoMenuItem {
            objectName: "export-report"
            text: exports.texts.report || ""
            onTriggered: exports.saveShootReport()
        }
        HalvoMenu {
            id: sheets
            objectName: "export-call-sheets"
            title: exports.texts.callSheet || ""
            HalvoMenuItem {
                objectName: "export-no-call-sheets"
                visible: exports.callSheets.length === 0
                height: visible ? implicitHeight : 0
                enabled: false
                text: exports.texts.noSheets || ""
            }
            Instantiator {
                model: exports.callSheets
                delegate: HalvoMenuItem {
                    required property var modelData
                    objectName: "export-call-sheet-" + modelData.id
                    text: modelData.title
                    onTriggered: exports.saveCallSheet(modelData.id)
                }
                onObjectAdded: (index, object) => sheets.insertItem(index + 1, object)
                onObjectRemoved: (index, object) => sheets.removeItem(object)
            }
        }
    }
}
