import QtQuick
import QtQuick.Controls.Basic
import Halvo.Design
import Halvo.Pages

// The preferences column: language, appearance and reduced motion.
Column {
    id: column
    required property var model
    spacing: 20

    WorkspaceSection { width: parent.width; title: column.model.texts.workspace }

    WorkspaceOpenSection {
        objectName: "settings-language"
        width: parent.width
        title: column.model.texts.language
        icon: "globe"
        SettingsSegments {
            objectName: "settings-language-picker"
            width: Math.min(300, parent.width)
            label: "Language / 语言"
            options: column.model.languageOptions
            selection: column.model.language
            onChosen: (value) => column.model.language = value
        }
        Text {
            width: parent.width
            text: column.model.texts.languageNote
            font: HalvoType.label
            color: HalvoPalette.muted
            wrapMode: Text.Wrap
        }
    }

    WorkspaceOpenSection {
        objectName: "settings-appearance"
        width: parent.width
        title: column.model.texts.appearance
        icon: "circle.lefthalf.filled"
        SettingsSegments {
            objectName: "settings-appearance-picker"
            width: Math.min(300, parent.width)
            label: column.model.texts.appearance
            options: column.model.appearanceOptions
            selection: column.model.appearance
            onChosen: (value) => column.model.appearance = value
        }
        HalvoSwitch {
            id: motion
            objectName: "settings-reduce-motion"
            text: column.model.texts.reduceMotion
            font: HalvoType.body
            checked: HalvoMotion.preferredReduced
            Accessible.name: text
            onToggled: HalvoMotion.preferredReduced = checked
        }
        Text {
            width: parent.width
            text: column.model.texts.motionNote
            font: HalvoType.caption
            color: HalvoPalette.muted
            wrapMode: Text.Wrap
        }
    }
}
