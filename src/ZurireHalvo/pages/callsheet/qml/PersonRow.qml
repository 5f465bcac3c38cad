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
    readonly property var t: workspace.texts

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
                text: row.t.castMember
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
                    title: row.t.characterRole
                }
                PersonInput {
                    width: names.columnWidth; workspace: row.workspace; person: row.person; field: "name"; kind: "name"
                    title: row.t.name
                }
            }
            PersonInput {
                width: parent.width; workspace: row.workspace; person: row.person; field: "phone"; kind: "phone"
                title: row.t.phone
            }
            PersonInput {
                width: parent.width; workspace: row.workspace; person: row.person; field: "email"; kind: "email"
                title: row.t.email
            }
            PersonInput {
                width: parent.width; workspace: row.workspace; person: row.person; field: "callTime"; kind: "generalCall"
                nameSuffix: "-callTime"
                title: row.t.callTime
            }
            CallCatalogGrid {
                visible: row.person.isCast
                width: parent.width
                workspace: row.workspace
                fields: visible ? row.workspace.catalog("cast:" + row.person.id) : []
            }
            Repeater {
                model: row.person.isCast ? [["makeup", row.t.makeupTime], ["wardrobe", row.t.wardrobeTime],
                                            ["ready", row.t.readyTime]] : []
                PersonInput {
                    required property var modelData
                    width: parent.width; workspace: row.workspace; person: row.person; field: modelData[0]
                    kind: "generalCall"
                    nameSuffix: "-" + modelData[0]
                    title: modelData[1]
                }
            }
            HalvoValueMenu {
                visible: !row.person.isCast
                width: parent.width
                title: row.t.callSheetDepartment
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
                title: row.t.personNotes
            }
            CallRemoveButton {
                objectName: "call-remove-person-" + row.person.id
                text: row.t.removePerson
                onClicked: row.workspace.requestRemoval("person", row.person.id)
            }
        }
    }
}
