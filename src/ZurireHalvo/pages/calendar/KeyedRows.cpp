#include "KeyedRows.h"

#include <set>

namespace halvo::cal {

namespace {
QString keyOf(const QVariantMap &row) { return row.value(QStringLiteral("key")).toString(); }
} // namespace

KeyedRows::KeyedRows(QStringList roles, QObject *parent) : QAbstractListModel(parent), m_roles(std::move(roles))
{
    if (!m_roles.contains(QStringLiteral("key")))
        m_roles.prepend(QStringLiteral("key"));
}

int KeyedRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant KeyedRows::data(const QModelIndex &index, int role) const
{
    const int column = role - Qt::UserRole;
    if (!index.isValid() || index.row() >= count() || column < 0 || column >= m_roles.size())
        return {};
    return m_rows[std::size_t(index.row())].value(m_roles[column]);
}

QHash<int, QByteArray> KeyedRows::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roles.size(); ++i)
        names.insert(Qt::UserRole + i, m_roles[i].toUtf8());
    return names;
}

QVariantMap KeyedRows::get(int index) const
{
    return index >= 0 && index < count() ? m_rows[std::size_t(index)] : QVariantMap();
}

int KeyedRows::find(const QString &key, int from) const
{
    for (int i = from; i < count(); ++i)
        if (keyOf(m_rows[std::size_t(i)]) == key)
            return i;
    return -1;
}

void KeyedRows::setRows(std::vector<QVariantMap> rows)
{
    const int before = count();
    std::set<QString> keep;
    for (const QVariantMap &row : rows)
        keep.insert(keyOf(row));
    for (int i = count() - 1; i >= 0; --i)
        if (!keep.count(keyOf(m_rows[std::size_t(i)]))) {
            beginRemoveRows({}, i, i);
            m_rows.erase(m_rows.begin() + i);
            endRemoveRows();
        }
    for (int i = 0; i < int(rows.size()); ++i) {
        QVariantMap &row = rows[std::size_t(i)];
        const int at = find(keyOf(row), i);
        if (at < 0) {
            beginInsertRows({}, i, i);
            m_rows.insert(m_rows.begin() + i, std::move(row));
            endInsertRows();
            continue;
        }
        if (at != i) {
            beginMoveRows({}, at, at, {}, i);
            QVariantMap moved = std::move(m_rows[std::size_t(at)]);
            m_rows.erase(m_rows.begin() + at);
            m_rows.insert(m_rows.begin() + i, std::move(moved));
            endMoveRows();
        }
        if (m_rows[std::size_t(i)] != row) {
            m_rows[std::size_t(i)] = std::move(row);
            Q_EMIT dataChanged(index(i), index(i));
        }
    }
    if (count() != before)
        Q_EMIT countChanged();
}

} // namespace halvo::cal
