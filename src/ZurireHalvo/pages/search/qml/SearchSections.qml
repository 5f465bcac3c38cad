import QtQuick
import Halvo.Design
import Halvo.Pages

// Above the shot cards: the empty-query hint, or the project and act sections and the shot
// section's title.
Column {
    id: sections
    required property var model
    spacing: 24
    bottomPadding: 10

    Column {
        objectName: "search-hint"
        visible: sections.model.hinting
        width: parent.width
        spacing: 10
        topPadding: 8
        bottomPadding: 8
        Text {
            width: parent.width
            text: sections.model.texts.hintTitle
            font: HalvoType.emphasis
            color: HalvoPalette.ink
            wrapMode: Text.Wrap
        }
        Text {
            width: parent.width
            text: sections.model.texts.hintText
            font: HalvoType.body
            color: HalvoPalette.muted
            wrapMode: Text.Wrap
        }
        Repeater {
            model: sections.model.hints
            SearchHintRow {
                required property var model
                width: sections.width
                shot: model
                page: sections.model
            }
        }
    }

    SearchRecordSection {
        objectName: "search-projects"
        visible: sections.model.showProjects
        width: parent.width
        title: sections.model.texts.projects
        trailing: sections.model.projectCount
        rows: sections.model.projects
        icon: "folder"
        page: sections.model
    }

    SearchRecordSection {
        objectName: "search-acts"
        visible: sections.model.showActs
        width: parent.width
        title: sections.model.texts.acts
        trailing: sections.model.actCount
        rows: sections.model.acts
        icon: "film.stack"
        page: sections.model
    }

    SectionLabel {
        objectName: "search-shots"
        visible: sections.model.showShots
        width: parent.width
        title: sections.model.texts.shots
        trailing: sections.model.shotCount
    }
}
