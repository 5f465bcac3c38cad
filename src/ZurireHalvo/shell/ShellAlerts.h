#pragma once

#ifndef Q_MOC_RUN // moc cannot read the standard library's concepts
#include "PropertyAnnouncer.h"
#endif

#include <QObject>
#include <QString>

namespace halvo::shell {

class ShellStore;

// The window's alerts for QML (`shell.alerts`): the error and notice dialogs, the deletion
// notice bar, the banner of a library that could not be read and the deletion confirmation
// with the delete buttons' calls. The root view calls `update` after every change it
// announces; each property follows through its own signal, only when its value changed.
class ShellAlerts : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    Q_PROPERTY(QString noticeText READ noticeText NOTIFY noticeTextChanged)
    Q_PROPERTY(QString structureNotice READ structureNotice NOTIFY structureNoticeChanged)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY loadFailedChanged)
    Q_PROPERTY(QString loadFailedBanner READ loadFailedBannerText NOTIFY loadFailedBannerChanged)
    Q_PROPERTY(bool deletionPending READ deletionPending NOTIFY deletionPendingChanged)
    Q_PROPERTY(QString deletionTitle READ deletionTitle NOTIFY deletionTitleChanged)
    Q_PROPERTY(QString deletionMessage READ deletionMessageText NOTIFY deletionMessageChanged)

public:
    explicit ShellAlerts(ShellStore &store, QObject *parent = nullptr);

    QString errorText() const;
    QString noticeText() const;
    QString structureNotice() const;
    bool loadFailed() const;
    QString loadFailedBannerText() const;
    bool deletionPending() const;
    QString deletionTitle() const;
    QString deletionMessageText() const;

    Q_INVOKABLE void dismissError();
    Q_INVOKABLE void dismissNotice();
    Q_INVOKABLE void dismissStructureNotice();
    // The delete button: disabled only for a project the account may not delete.
    Q_INVOKABLE bool canDelete(const QString &recordID) const;
    Q_INVOKABLE QString deleteButtonTitle() const;
    Q_INVOKABLE void requestDeletion(const QString &recordID);
    Q_INVOKABLE void confirmDeletion();
    Q_INVOKABLE void cancelDeletion();

    // Announces the alerts that changed since the last call.
    void update() { m_announcer.update(); }

Q_SIGNALS:
    void errorTextChanged();
    void noticeTextChanged();
    void structureNoticeChanged();
    void loadFailedChanged();
    void loadFailedBannerChanged();
    void deletionPendingChanged();
    void deletionTitleChanged();
    void deletionMessageChanged();
    void deletionCompleted(const QString &recordID); // a confirmed deletion went through

private:
    ShellStore &m_store;
    pages::PropertyAnnouncer m_announcer;
};

} // namespace halvo::shell
