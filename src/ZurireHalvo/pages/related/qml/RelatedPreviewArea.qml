import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The preview area for the location the model shows now: the folder browser, the file itself
// (image, PDF pages, text, or a plain panel), the web link, or a panel saying why nothing
// can be shown.
Loader {
    id: area
    required property var preview
    readonly property var t: preview.texts

    objectName: "related-preview-area"
    sourceComponent: [loading, folder, file, missing, web, appLink][preview.area]

    Component { id: loading; Item { BusyIndicator { anchors.centerIn: parent; running: true } } }
    Component {
        id: folder
        FolderReferenceView { folder: area.preview.path; onOpened: (path) => area.preview.openItem(path) }
    }
    Component {
        id: file
        Loader {
            sourceComponent: [image, pdf, text, other, loading, unreadable][area.preview.fileFormat]
        }
    }
    Component {
        id: image
        Image {
            objectName: "related-preview-image"
            source: "file://" + area.preview.path
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            sourceSize.width: 2200
            sourceSize.height: 2200
        }
    }
    Component {
        id: pdf
        ListView {
            objectName: "related-preview-pdf"
            clip: true
            spacing: 8
            model: pdfDocument.pageCount
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            // Not "document": inside the page that name is the page's own property, null until set.
            ScriptPdfDocument { id: pdfDocument; data: area.preview.fileBytes() }
            delegate: ScriptPdfPage {
                required property int index
                width: ListView.view.width
                height: width * pdfDocument.pageAspect(index)
                document: pdfDocument
                page: index
            }
        }
    }
    Component {
        id: text
        ScrollView {
            objectName: "related-preview-text"
            TextArea {
                text: area.preview.fileText()
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                font: HalvoType.body
                color: HalvoPalette.ink
                padding: 18
                background: null
            }
        }
    }
    Component { id: other; RelatedUnavailable { title: area.t.otherTitle; detail: area.t.otherDetail } }
    Component { id: unreadable; RelatedUnavailable { title: area.t.readTitle; detail: area.preview.readError } }
    Component { id: missing; RelatedUnavailable { title: area.t.missingTitle; detail: area.t.missingDetail } }
    Component { id: appLink; RelatedUnavailable { title: area.t.appTitle; detail: area.t.appDetail } }
    Component {
        id: web
        WebReferenceView {
            address: area.preview.url
            texts: area.preview.webTexts
            message: area.preview.webMessage
            onOpenRequested: area.preview.openInBrowser()
        }
    }
}
