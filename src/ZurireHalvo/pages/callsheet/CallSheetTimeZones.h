#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace halvo::pages::callsheet {

// The zones of the time-zone chooser: every zone the system knows whose name the library accepts,
// filtered by the query (identifier with "_" read as a space, else its generic localized name,
// case-insensitive), the selection first, then by identifier.
class CallSheetTimeZones : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(QString selection READ selection WRITE setSelection NOTIFY changed)
    Q_PROPERTY(bool english READ english WRITE setEnglish NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
public:
    enum Role { ZoneRole = Qt::UserRole, NameRole, SelectedRole };

    explicit CallSheetTimeZones(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QString selection() const { return m_selection; }
    void setSelection(const QString &selection);
    bool english() const { return m_english; }
    void setEnglish(bool english);
    int count() const { return int(m_zones.size()); }
    const QStringList &zones() const { return m_zones; }

    // The generic localized name of a zone; the identifier when there is none.
    Q_INVOKABLE QString name(const QString &zone) const;
    static QStringList knownZones();

Q_SIGNALS:
    void changed();

private:
    void rebuild();
    bool matches(const QString &zone) const;

    QString m_query;
    QString m_selection;
    bool m_english = false;
    QStringList m_zones;
    mutable QHash<QString, QString> m_names[2]; // by language: names are fixed while running
};

} // namespace halvo::pages::callsheet
