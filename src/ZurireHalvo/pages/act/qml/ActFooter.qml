import QtQuick
import QtQuick.Layouts
import Halvo.Design
import Halvo.Shell

// The end of the act board: the empty-state card, the note and the act's delete button.
Item {
    id: footer
    // Its empty texts do not redraw on every scroll step
    Component.onCompleted: QuietTexts.quiet(footer)
    property real frameX
    property real frameWidth
    property var model
    property var page
    implicitHeight: column.implicitHeight + 24 + 24

    ColumnLayout {
        id: column
        x: footer.frameX
        y: 24
        width: footer.frameWidth
        spacing: 24
        EmptyViewCard {
            objectName: "act-empty"
            visible: footer.model.empty
            Layout.fillWidth: true
            title: footer.model.texts.emptyTitle
            subtitle: footer.model.texts.emptyText
            icon: "camera"
        }
        Text {
            text: footer.model.texts.note
            font: HalvoType.caption
            color: HalvoPalette.muted
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        HalvoDeleteButton {
            shell: footer.page.shell
            recordID: footer.model.actID
            title: footer.model.texts.deleteAct
            onDeleted: footer.page.shell.go(footer.model.projectRoute)
        }
    }
}
