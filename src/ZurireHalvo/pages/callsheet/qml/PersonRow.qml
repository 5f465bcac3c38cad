import QtQuick
import QtQuick.Controls.Basic
import Halvo.Design
import Halvo.Pages

// One people row: a two-line toggle, and when open the person's inputs, the cast details or the
// department menu, the notes and the remove button.
HalvoExpandableGroup {
    id: row
    property CallSheetWorkspace workspace
    property var person
    readonly property bool en: workspace.english

    external: true
    externalExpanded: person.expanded
    identity: "call-person-toggle-" + person.id
    label: title.value
    onToggled: (open) => workspace.setExpanded("people", person.id, open)
    labelComponent: Column {
        spacing: 2
        Text { text: title.value; font: HalvoType.emphasis; color: HalvoPalette.ink }
        Text { text: row.person.subtitle; font: HalvoType.caption; color: HalvoPalette.muted }
    }

    // Read in C++: a keystroke in the name reaches the title without a script string.
    CallTextLink {
        id: title
        workspace: row.workspace
        personId: row.person.id
        personField: "title"
    }

    // A closed row builds none of its inputs: forty people stay light to lay out and to type in.
    Loader {
        width: parent.width
        active: row.person.expanded
        sourceComponent: Column {
            width: parent ? parent.width : 0
            spacing: 8
            HalvoSwitch {
                id: cast
                objectName: "call-person-cast-" + row.person.id
                text: row.en ? "Cast member" : "演员"
                checked: row.person.isCast
                enabled: HalvoEnv.projectEditable
                font: HalvoType.body
                Accessible.name: text
                onToggled: row.workspace.setPersonCast(row.person.id, checked)
            }
            CallColumns {
                id: names
                width: parent.width
                PersonInput {
                    width: names.columnWidth; workspace: row.workspace; person: row.person; field: "role"; kind: "role"
                    title: row.en ? "Character / role" : "角色／职位"
                }
                PersonInput {
                    width: names.columnWidth; workspace: row.workspace; person: row.person; field: "name"; kind: "name"
                    title: row.en ? "Name" : "姓名"
                }
            }
            PersonInput {
                width: parent.width; workspace: row.workspace; person: row.person; field: "phone"; kind: "phone"
                title: row.en ? "Phone" : "电话"
            }
            PersonInput {
                width: parent.width; workspace: row.workspace; person: row.person; field: "email"; kind: "email"
                title: row.en ? "Email" : "邮箱"
            }
            PersonInput {
                width: parent.width; workspace: row.workspace; person: row.person; field: "callTime"; kind: "generalCall"
                nameSuffix: "-callTime"
                title: row.en ? "Call time" : "到场时间"
            }
            CallCatalogGrid {
                visible: row.person.isCast
                width: parent.width
                workspace: row.workspace
                fields: visible ? row.workspace.catalog("cast:" + row.person.id) : []
            }
            Repeater {
                model: row.person.isCast ? [["makeup", "Makeup time", "化妆时间"], ["wardrobe", "Wardrobe time", "服装时间"],
                                            ["ready", "Ready time", "就绪时间"]] : []
                PersonInput {
                    required property var modelData
                    width: parent.width; workspace: row.workspace; person: row.person; field: modelData[0]
                    kind: "generalCall"
                    nameSuffix: "-" + modelData[0]
                    title: row.en ? modelData[1] : modelData[2]
                }
            }
            HalvoValueMenu {
                visible: !row.person.isCast
                width: parent.width
                title: row.en ? "Call-sheet department" : "通告部门"
                showsTitle: true
                identity: "call-person-department-" + row.person.id
                selection: row.person.department
                options: row.person.departmentOptions
                enabled: HalvoEnv.projectEditable
                onActivated: (value) => row.workspace.setField(row.person.departmentKey, value)
            }
            PersonInput {
                width: parent.width; workspace: row.workspace; person: row.person; field: "notes"; kind: "notes"
                multiline: true
                title: row.en ? "Person notes" : "人员备注"
            }
            CallRemoveButton {
                objectName: "call-remove-person-" + row.person.id
                text: row.en ? "Remove person" : "移除此人"
                onClicked: row.workspace.requestRemoval("person", row.person.id)
            }
        }
    }
}
