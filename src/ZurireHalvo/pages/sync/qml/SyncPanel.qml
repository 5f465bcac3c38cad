import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvo.Design
import Halvo.Pages

// The online-sync section of the settings page: layout and bindings over SyncPanelModel, which
// holds every rule. Return in the fields submits nothing.
ColumnLayout {
    id: panel
    objectName: "sync-panel"
    spacing: 14

    readonly property SyncPanelModel model: SyncPanelModel { account: PageServices.account }
    readonly property var t: model.texts

    Component.onCompleted: model.shown()

    RowLayout {
        spacing: 6
        Image {
            source: "image://halvo/symbol/" + (panel.model.syncing ? "arrow.triangle.2.circlepath" : "externaldrive.badge.icloud")
                    + "/" + String(HalvoPalette.ink).substring(1)
            sourceSize: Qt.size(16, 16)
        }
        Text {
            objectName: "sync-status"
            text: panel.model.statusText
            font: HalvoType.emphasis
            color: HalvoPalette.ink
        }
    }

    // Signed in: the account and its controls.
    TextEdit {
        objectName: "sync-account"
        visible: panel.model.signedIn
        readOnly: true
        selectByMouse: true
        text: panel.model.accountName
        font: HalvoType.body
        color: HalvoPalette.ink
    }
    RowLayout {
        visible: panel.model.signedIn && panel.model.syncOn
        enabled: panel.model.buttonsEnabled
        spacing: 8
        SyncQuietButton {
            objectName: "sync-now"
            text: panel.t.syncNow
            onClicked: panel.model.syncNow()
        }
        SyncQuietButton {
            objectName: "sync-pause"
            text: panel.t.pause
            onClicked: panel.model.pauseSync()
        }
    }
    SyncQuietButton {
        objectName: "sync-enable"
        visible: panel.model.signedIn && !panel.model.syncOn
        enabled: panel.model.buttonsEnabled
        text: panel.t.enable
        onClicked: panel.model.askEnable()
    }
    SyncQuietButton {
        objectName: "sync-sign-out"
        visible: panel.model.signedIn
        enabled: panel.model.buttonsEnabled
        text: panel.t.signOut
        onClicked: panel.model.signOut()
    }

    // Signed out: the sign-in form.
    ColumnLayout {
        visible: !panel.model.signedIn
        spacing: 14
        Layout.fillWidth: true
        Text {
            text: panel.t.intro
            font: HalvoType.body
            color: HalvoPalette.muted
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        HalvoFormInputSurface {
            id: identityField
            objectName: "sync-identity"
            Layout.fillWidth: true
            focused: activeFocus
            placeholderText: panel.t.identityPlaceholder
            Accessible.name: panel.t.identityPlaceholder
            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhPreferLowercase
            onTextEdited: panel.model.identity = text
        }
        HalvoFormInputSurface {
            id: passwordField
            objectName: "sync-password"
            Layout.fillWidth: true
            focused: activeFocus
            echoMode: TextInput.Password
            placeholderText: panel.t.passwordPlaceholder
            Accessible.name: panel.t.passwordPlaceholder
            // Qt Quick reports no name for an item whose attached password flag is set, and the
            // text field sets that flag when assistive technology starts, so the flag is kept off
            // to keep the name. The design's accessible interface (AccessibleItems) exposes the
            // field as a password field from its echo mode and gives out only the dots it draws.
            Accessible.onPasswordEditChanged: if (Accessible.passwordEdit) Accessible.passwordEdit = false
            inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
            onTextEdited: panel.model.password = text
        }
        RowLayout {
            enabled: panel.model.canSubmit
            spacing: 8
            SyncPrimaryButton {
                objectName: "sync-sign-in"
                text: panel.t.signIn
                onClicked: panel.model.signIn()
            }
            SyncQuietButton {
                objectName: "sync-sign-up"
                text: panel.t.signUp
                onClicked: panel.model.signUp()
            }
        }
        Text {
            text: panel.t.usernameNote
            font: HalvoType.caption
            color: HalvoPalette.muted
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }

    TextEdit {
        objectName: "sync-detail"
        visible: text.length > 0
        readOnly: true
        selectByMouse: true
        text: panel.model.detail
        font: HalvoType.caption
        color: HalvoPalette.muted
        wrapMode: TextEdit.Wrap
        Layout.fillWidth: true
    }

    SyncQuietButton {
        objectName: "sync-review-open"
        visible: panel.model.reviewCount > 0
        text: panel.model.reviewText
        onClicked: panel.model.openReview()
    }
    Text {
        visible: panel.model.reviewCount > 0
        text: panel.t.reviewNote
        font: HalvoType.caption
        color: HalvoPalette.muted
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }

    // The model empties the password after every attempt; the field follows.
    Connections {
        target: panel.model
        function onPasswordChanged() {
            if (passwordField.text !== panel.model.password)
                passwordField.text = panel.model.password
        }
    }

    SyncReviewSheet {
        wanted: panel.model.reviewOpen
        onFinished: panel.model.closeReview()
    }
    SyncConfirmation {
        objectName: "sync-enable-confirmation"
        wanted: panel.model.confirmingEnable
        title: panel.t.enableTitle
        message: panel.t.enableMessage
        confirmText: panel.t.enableConfirm
        cancelText: panel.t.cancel
        onConfirmed: panel.model.acceptEnable()
        onCancelled: panel.model.cancelEnable()
    }
    SyncConfirmation {
        objectName: "sync-switch-confirmation"
        wanted: panel.model.confirmingAccountSwitch
        title: panel.model.accountSwitchTitle
        message: panel.t.switchMessage
        confirmText: panel.t.switchConfirm
        cancelText: panel.t.cancel
        onConfirmed: panel.model.acceptAccountSwitch()
        onCancelled: panel.model.cancelAccountSwitch()
    }
}
