#pragma once

#include "StorePageModel.h"

namespace halvo::pages {

// The settings page: language and appearance written straight to the store, the backup and
// save actions (off while the library failed to load), opening the data folder, and the
// version texts. The page keeps no data of its own.
class SettingsPageModel : public StorePageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY changed)
    Q_PROPERTY(QString appearance READ appearance WRITE setAppearance NOTIFY changed)
    Q_PROPERTY(bool dataActionsEnabled READ dataActionsEnabled NOTIFY changed)
    Q_PROPERTY(QString rootPath READ rootPath NOTIFY changed)
    Q_PROPERTY(QString aboutText READ aboutText NOTIFY changed)
    Q_PROPERTY(QString footerText READ footerText NOTIFY changed)
    Q_PROPERTY(QString storageIdentity READ storageIdentity NOTIFY changed)
    Q_PROPERTY(QVariantList languageOptions READ languageOptions CONSTANT)
    Q_PROPERTY(QVariantList appearanceOptions READ appearanceOptions NOTIFY changed)
public:
    explicit SettingsPageModel(QObject *parent = nullptr);

    QString language() const;
    void setLanguage(const QString &value);
    QString appearance() const;
    void setAppearance(const QString &value);
    bool dataActionsEnabled() const { return store() && !store()->loader().failed(); }
    QString rootPath() const { return store() ? store()->root() : QString(); }
    QString aboutText() const;
    QString footerText() const;
    QString storageIdentity() const { return QStringLiteral("expand-") + pick("存储位置", "Storage location"); }
    QVariantList languageOptions() const;
    QVariantList appearanceOptions() const;
    QVariantMap texts() const override;

    Q_INVOKABLE void exportBackup(bool full);
    Q_INVOKABLE void importBackup();
    Q_INVOKABLE void saveNow();
    // Creates the data folder when missing and shows it in the file manager.
    Q_INVOKABLE void openDataFolder();

    // The version values the build was given; empty ones show the fallbacks.
    static QString version();
    static QString build();

private:
    void watchStore();
    StoreWatch m_watch;
};

} // namespace halvo::pages
