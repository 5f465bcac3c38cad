#pragma once

#include <QAbstractListModel>
#include <QVariantMap>

#include <vector>

namespace halvo::cal {

// A list model of rows (maps of role name to value) keyed by their "key" entry. Setting new rows
// removes, moves, inserts and changes rows in place, so delegates keep their identity.
class KeyedRows : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    KeyedRows(QStringList roles, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const QVariantMap &row(int index) const { return m_rows[std::size_t(index)]; }
    Q_INVOKABLE QVariantMap get(int index) const;
    void setRows(std::vector<QVariantMap> rows);

Q_SIGNALS:
    void countChanged();

private:
    int find(const QString &key, int from) const;

    QStringList m_roles;
    std::vector<QVariantMap> m_rows;
};

} // namespace halvo::cal
