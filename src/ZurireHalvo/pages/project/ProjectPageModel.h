#pragma once

#include "StorePageModel.h"

#include <QStringList>

namespace halvo::pages {

// The project page: its heading, the six sections and the Details fields. `section` is the
// remembered choice; `shownSection` the one drawn (Overview for anything outside 0 to 5).
class ProjectPageModel : public StorePageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString routeKey READ routeKey WRITE setRouteKey NOTIFY routeKeyChanged)
    Q_PROPERTY(QString projectID READ projectText NOTIFY routeKeyChanged)
    Q_PROPERTY(bool missing READ missing NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString notes READ notes NOTIFY changed)
    Q_PROPERTY(QVariantMap defaults READ defaults NOTIFY changed)
    Q_PROPERTY(QStringList sectionTitles READ sectionTitles NOTIFY changed)
    Q_PROPERTY(int section READ section WRITE setSection NOTIFY sectionChanged)
    Q_PROPERTY(int shownSection READ shownSection NOTIFY sectionChanged)
public:
    using StorePageModel::StorePageModel;

    QString routeKey() const { return m_routeKey; }
    void setRouteKey(const QString &key); // "project/<P>"
    QString projectText() const { return idText(m_project); }
    const Uuid &projectUuid() const { return m_project; }
    bool missing() const;
    QString title() const;
    QString subtitle() const;
    QString notes() const;
    QVariantMap defaults() const;
    QStringList sectionTitles() const;
    int section() const { return m_section; }
    void setSection(int value);
    int shownSection() const { return shownSection(m_section); }
    static int shownSection(int remembered) { return remembered >= 0 && remembered <= 5 ? remembered : 0; }
    QVariantMap texts() const override;

    // Saves first; true (and `section` changed) only when the save went through.
    Q_INVOKABLE bool chooseSection(int index);
    Q_INVOKABLE void setTitle(const QString &text);
    Q_INVOKABLE void setNotes(const QString &text);
    // The project's camera-parameter defaults, replaced whole; no undo checkpoint.
    Q_INVOKABLE void setDefaults(const QVariantMap &values);

Q_SIGNALS:
    void routeKeyChanged();
    void sectionChanged();

private:
    std::optional<Project> project() const;
    void write(const QString &text, std::string Project::*field);

    QString m_routeKey;
    Uuid m_project;
    int m_section = 0;
};

} // namespace halvo::pages
