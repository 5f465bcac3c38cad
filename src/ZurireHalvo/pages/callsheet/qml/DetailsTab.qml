import QtQuick
import Halvo.Design
import Halvo.Pages

// Contacts, meals and the emergency details: the fields no other tab shows.
Column {
    id: tab
    property CallSheetWorkspace workspace
    readonly property bool en: workspace.english

    spacing: 20

    CallNote {
        text: tab.en ? "Edit production contacts, meals, emergency details, walkie channels and the quote below. Blank producer/director values use project people; blank police/fire phones use the general emergency number."
                     : "制作联络、用餐、应急、对讲频道与今日提示均可在下方填写。本单制片人／导演留空时沿用项目人员；警察／消防电话留空时沿用统一紧急电话。"
    }
    Repeater {
        model: tab.workspace.detailSections()
        CallPanel {
            id: section
            required property var modelData
            width: tab.width
            title: modelData.title
            Repeater {
                model: section.modelData.fields
                CallFieldInput {
                    required property var modelData
                    width: parent.width
                    workspace: tab.workspace
                    key: modelData.key
                    title: modelData.title
                    multiline: modelData.multiline
                }
            }
        }
    }
}
