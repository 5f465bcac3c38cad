#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace halvo::pages {

// A list of rows keyed by record id (the "id" value of each row) for QML. `apply` turns the
// shown rows into the new ones by removals, moves, inserts and data changes, never a reset, so
// delegates keep their state (focus, an input method's pre-edit text) while records change.
class RecordListModel final : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // Counts the changes of any row: bindings that read rows through get() depend on it.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
public:
    // `keys`: the values of a row, each one role of that name ("id" is added when missing).
    explicit RecordListModel(QStringList keys, QObject *parent = nullptr);

    void apply(const std::vector<QVariantMap> &rows);
    int count() const { return static_cast<int>(m_rows.size()); }
    int revision() const { return m_revision; }
    const QVariantMap &row(int index) const { return m_rows[static_cast<std::size_t>(index)]; }
    Q_INVOKABLE QVariantMap get(int index) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();
    void revisionChanged();

private:
    int indexOf(const QVariant &id, int from) const;
    void removeMissing(const std::vector<QVariantMap> &rows);
    void update(int index, const QVariantMap &row);

    QStringList m_keys;
    std::vector<QVariantMap> m_rows;
    int m_revision = 0;
    bool m_touched = false;
};

} // namespace halvo::pages
