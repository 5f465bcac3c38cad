#include "KeyedRowsModel.h"

#include <QSet>

namespace halvo::pages {

namespace {
const QString idKey = QStringLiteral("id");
}

KeyedRowsModel::KeyedRowsModel(QByteArrayList roles, QObject *parent)
    : QAbstractListModel(parent), m_roles(std::move(roles))
{
}

int KeyedRowsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant KeyedRowsModel::data(const QModelIndex &index, int role) const
{
    const int column = role - Qt::UserRole;
    if (!index.isValid() || index.row() >= int(m_rows.size()) || column < 0 || column >= m_roles.size())
        return {};
    return m_rows[std::size_t(index.row())].value(QString::fromLatin1(m_roles[column]));
}

QHash<int, QByteArray> KeyedRowsModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roles.size(); ++i)
        names.insert(Qt::UserRole + i, m_roles[i]);
    return names;
}

QVariantMap KeyedRowsModel::get(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows[std::size_t(row)] : QVariantMap();
}

int KeyedRowsModel::indexOf(const QVariant &id, int from) const
{
    for (int i = from; i < int(m_rows.size()); ++i) {
        if (m_rows[std::size_t(i)].value(idKey) == id)
            return i;
    }
    return -1;
}

void KeyedRowsModel::removeMissing(const std::vector<QVariantMap> &rows)
{
    QSet<QString> kept;
    for (const QVariantMap &row : rows)
        kept.insert(row.value(idKey).toString());
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        if (kept.contains(m_rows[std::size_t(i)].value(idKey).toString()))
            continue;
        beginRemoveRows({}, i, i);
        m_rows.erase(m_rows.begin() + i);
        endRemoveRows();
    }
}

// Walks the new order: each row is moved up from further down, or inserted, or updated.
void KeyedRowsModel::placeInOrder(const std::vector<QVariantMap> &rows)
{
    for (int i = 0; i < int(rows.size()); ++i) {
        const QVariantMap &row = rows[std::size_t(i)];
        const int at = indexOf(row.value(idKey), i);
        if (at < 0) {
            beginInsertRows({}, i, i);
            m_rows.insert(m_rows.begin() + i, row);
            endInsertRows();
            continue;
        }
        if (at != i) {
            beginMoveRows({}, at, at, {}, i);
            QVariantMap moved = m_rows[std::size_t(at)];
            m_rows.erase(m_rows.begin() + at);
            m_rows.insert(m_rows.begin() + i, moved);
            endMoveRows();
        }
        // Only the roles whose values changed: a delegate rebinds only what they feed.
        QList<int> changed;
        const QVariantMap &shown = m_rows[std::size_t(i)];
        for (int r = 0; r < m_roles.size(); ++r) {
            const QString key = QString::fromLatin1(m_roles[r]);
            if (shown.value(key) != row.value(key))
                changed.append(Qt::UserRole + r);
        }
        m_rows[std::size_t(i)] = row;
        if (!changed.isEmpty())
            Q_EMIT dataChanged(index(i), index(i), changed);
    }
}

void KeyedRowsModel::setRows(std::vector<QVariantMap> rows)
{
    const int before = count();
    removeMissing(rows);
    placeInOrder(rows);
    if (count() != before)
        Q_EMIT countChanged();
}

} // namespace halvo::pages
