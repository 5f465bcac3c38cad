import QtQuick
import QtQuick.Controls.Basic
import Halvo.Design
import Halvo.Pages

// The data column: sync, backups and the data folder.
Column {
    id: column
    required property var model
    spacing: 20

    WorkspaceSection { width: parent.width; title: column.model.texts.data }

    SettingsCard {
        objectName: "settings-sync"
        width: parent.width
        title: column.model.texts.sync
        icon: "icloud"
        SyncPanel { width: parent.width }
    }

    SettingsCard {
        objectName: "settings-backup"
        width: parent.width
        title: column.model.texts.backup
        icon: "externaldrive"
        Text {
            width: parent.width
            text: column.model.texts.backupText
            font: HalvoType.label
            color: HalvoPalette.muted
            wrapMode: Text.Wrap
        }
        Flow {
            width: parent.width
            spacing: 12
            enabled: column.model.dataActionsEnabled
            HalvoQuietButtonStyle {
                id: exportButton
                objectName: "settings-export"
                text: column.model.texts.export
                Accessible.name: text
                onClicked: exportMenu.popup(exportButton, 0, exportButton.height)
                HalvoMenu {
                    id: exportMenu
                    HalvoMenuItem {
                        objectName: "settings-export-full"
                        text: column.model.texts.exportFull
                        onTriggered: column.model.exportBackup(true)
                    }
                    HalvoMenuItem {
                        objectName: "settings-export-compatible"
                        text: column.model.texts.exportCompatible
                        onTriggered: column.model.exportBackup(false)
                    }
                }
            }
            HalvoQuietButtonStyle {
                objectName: "settings-import"
                text: column.model.texts.import
                Accessible.name: text
                onClicked: column.model.importBackup()
            }
        }
        Text {
            width: parent.width
            text: column.model.texts.backupNote
            font: HalvoType.caption
            color: HalvoPalette.muted
            wrapMode: Text.Wrap
        }
    }

    SettingsCard {
        objectName: "settings-storage"
        width: parent.width
        title: column.model.texts.storage
        icon: "internaldrive"
        Text {
            width: parent.width
            text: column.model.texts.storageText
            font: HalvoType.label
            color: HalvoPalette.muted
            wrapMode: Text.Wrap
        }
        Flow {
            width: parent.width
            spacing: 12
            HalvoQuietButtonStyle {
                objectName: "settings-open-folder"
                text: column.model.texts.openFolder
                Accessible.name: text
                onClicked: column.model.openDataFolder()
            }
            HalvoQuietButtonStyle {
                objectName: "settings-save-now"
                text: column.model.texts.saveNow
                Accessible.name: text
                enabled: column.model.dataActionsEnabled
                onClicked: column.model.saveNow()
            }
        }
        HalvoExpandableGroup {
            objectName: "settings-storage-location"
            width: parent.width
            label: column.model.texts.location
            identity: column.model.storageIdentity
            TextEdit {
                objectName: "settings-root-path"
                width: parent.width
                topPadding: 6
                text: column.model.rootPath
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.WrapAnywhere
                font.family: "monospace"
                font.pointSize: HalvoType.caption.pointSize
                color: HalvoPalette.muted
                Accessible.name: column.model.texts.location
                Accessible.ignored: !visible
            }
        }
    }
}
