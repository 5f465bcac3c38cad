#pragma once

#include "cloud/AccountSync.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace halvo::pages {

// The sync panel of the settings page: the status line, the sign-in form or the signed-in
// account with its controls, the client's last detail text and the entry to the version review.
// It holds no sync rules of its own: every action calls the account's cloud client, and every
// value is read from the account service and the client when asked for, so it follows whatever
// the client writes into the store's sync fields. The password is kept only until the next attempt.
class SyncPanelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(halvo::AccountSync *account READ account WRITE setAccount NOTIFY accountChanged)
    Q_PROPERTY(QString identity READ identity WRITE setIdentity NOTIFY identityChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(bool syncing READ syncing NOTIFY changed)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(bool syncOn READ syncOn NOTIFY changed)
    Q_PROPERTY(QString accountName READ accountName NOTIFY changed)
    Q_PROPERTY(bool buttonsEnabled READ buttonsEnabled NOTIFY changed)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(int reviewCount READ reviewCount NOTIFY changed)
    Q_PROPERTY(QString reviewText READ reviewText NOTIFY changed)
    Q_PROPERTY(bool confirmingEnable READ confirmingEnable NOTIFY dialogsChanged)
    Q_PROPERTY(bool confirmingAccountSwitch READ confirmingAccountSwitch NOTIFY dialogsChanged)
    Q_PROPERTY(bool reviewOpen READ reviewOpen NOTIFY dialogsChanged)
    Q_PROPERTY(QString accountSwitchTitle READ accountSwitchTitle NOTIFY changed)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)
public:
    explicit SyncPanelModel(QObject *parent = nullptr);

    AccountSync *account() const { return m_account; }
    void setAccount(AccountSync *account);
    const QString &identity() const { return m_identity; }
    void setIdentity(const QString &text);
    const QString &password() const { return m_password; }
    void setPassword(const QString &text);

    QString statusText() const;
    bool syncing() const;
    bool signedIn() const;
    bool syncOn() const;
    QString accountName() const;
    bool buttonsEnabled() const { return !syncing(); }
    bool canSubmit() const;
    QString detail() const;
    int reviewCount() const;
    QString reviewText() const { return reviewButtonText(reviewCount(), english()); }
    bool confirmingEnable() const { return m_confirmEnable; }
    bool confirmingAccountSwitch() const { return m_confirmAccountSwitch; }
    bool reviewOpen() const { return m_reviewOpen; }
    QString accountSwitchTitle() const;
    // The fixed texts of the panel and its dialogs in the store's language, by name.
    QVariantMap texts() const;

    static QString statusText(const QString &state, bool english);
    static QString reviewButtonText(int count, bool english);

    // The panel was shown: the account's store makes and resumes its client.
    Q_INVOKABLE void shown();
    // Sign-in and sign-up run after the press returns; the password is emptied whatever the
    // outcome, and the account-switch confirmation opens when the account belongs elsewhere.
    Q_INVOKABLE void signIn() { login(false); }
    Q_INVOKABLE void signUp() { login(true); }
    Q_INVOKABLE void syncNow();
    Q_INVOKABLE void pauseSync();
    Q_INVOKABLE void askEnable();
    Q_INVOKABLE void acceptEnable();
    Q_INVOKABLE void cancelEnable();
    Q_INVOKABLE void signOut();
    Q_INVOKABLE void acceptAccountSwitch();
    Q_INVOKABLE void cancelAccountSwitch();
    Q_INVOKABLE void openReview();
    Q_INVOKABLE void closeReview();

Q_SIGNALS:
    void accountChanged();
    void identityChanged();
    void passwordChanged();
    void changed();
    void dialogsChanged();

private:
    HalvoCloudSync *client() const;
    bool english() const;
    void login(bool signup);
    void setDialogs(bool enable, bool accountSwitch, bool review);

    QPointer<AccountSync> m_account;
    QString m_identity, m_password;
    bool m_confirmEnable = false;
    bool m_confirmAccountSwitch = false;
    bool m_reviewOpen = false;
};

} // namespace halvo::pages
