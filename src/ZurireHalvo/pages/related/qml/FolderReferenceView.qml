import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The preview's folder browser: a search of the names, the listing's state and one row per
// visible entry; choosing a row hands its path to `opened`.
ColumnLayout {
    id: browser
    required property string folder
    readonly property alias model: listing
    signal opened(string path)

    objectName: "folder-browser"
    spacing: 12

    FolderBrowserModel {
        id: listing
        store: PageServices.store
        folder: browser.folder
    }

    HalvoTextField {
        objectName: "folder-search"
        Layout.fillWidth: true
        Layout.topMargin: 18
        Layout.leftMargin: 18
        Layout.rightMargin: 18
        title: listing.texts.search
        value: listing.query
        onTextEdited: listing.query = text
    }
    BusyIndicator {
        objectName: "folder-loading"
        visible: listing.loading
        running: visible
        Layout.leftMargin: 18
        Accessible.ignored: !visible
    }
    Text {
        objectName: "folder-error"
        visible: listing.error.length > 0
        Layout.fillWidth: true
        Layout.leftMargin: 18
        Layout.rightMargin: 18
        text: listing.error
        color: HalvoPalette.danger
        font: HalvoType.body
        wrapMode: Text.Wrap
    }
    Text {
        objectName: "folder-empty"
        visible: listing.showsEmpty
        Layout.leftMargin: 18
        text: listing.texts.empty
        color: HalvoPalette.muted
        font: HalvoType.body
    }
    ListView {
        objectName: "folder-entries"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.leftMargin: 18
        Layout.rightMargin: 18
        Layout.bottomMargin: 18
        clip: true
        model: listing.rows
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        delegate: HalvoRowButtonStyle {
            required property string name
            required property string path
            required property bool isFolder
            required property bool openable
            required property int index
            objectName: "folder-entry-" + index
            width: ListView.view.width
            enabled: openable
            Accessible.name: openable ? name : name + " " + listing.texts.notText
            onClicked: browser.opened(path)
            contentItem: RowLayout {
                spacing: 12
                HalvoSymbol {
                    Layout.leftMargin: 8
                    Layout.topMargin: 5
                    Layout.bottomMargin: 5
                    name: isFolder ? "folder" : "doc.text"
                    size: 24
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        Layout.fillWidth: true
                        text: name
                        font: HalvoType.body
                        color: HalvoPalette.ink
                        elide: Text.ElideMiddle
                        maximumLineCount: 1
                    }
                    Text {
                        objectName: "folder-entry-not-text"
                        visible: !openable
                        Layout.fillWidth: true
                        text: listing.texts.notText
                        font: HalvoType.caption
                        color: HalvoPalette.danger
                        wrapMode: Text.Wrap
                    }
                }
                HalvoSymbol {
                    Layout.rightMargin: 8
                    name: isFolder ? "chevron.right" : "doc.questionmark"
                    color: HalvoPalette.muted
                    size: 14
                }
            }
        }
    }
}
