#include "RecordListModel.h"

#include <QSet>

namespace halvo::pages {

namespace {
const QString idKey = QStringLiteral("id");
}

RecordListModel::RecordListModel(QStringList keys, QObject *parent)
    : QAbstractListModel(parent), m_keys(std::move(keys))
{
    if (!m_keys.contains(idKey))
        m_keys.prepend(idKey);
}

int RecordListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    const int key = role - Qt::UserRole;
    if (!index.isValid() || index.row() >= count() || key < 0 || key >= m_keys.size())
        return {};
    return row(index.row()).value(m_keys[key]);
}

QHash<int, QByteArray> RecordListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_keys.size(); ++i)
        names.insert(Qt::UserRole + i, m_keys[i].toUtf8());
    return names;
}

QVariantMap RecordListModel::get(int index) const { return index >= 0 && index < count() ? row(index) : QVariantMap(); }

int RecordListModel::indexOf(const QVariant &id, int from) const
{
    for (int i = from; i < count(); ++i)
        if (row(i).value(idKey) == id)
            return i;
    return -1;
}

void RecordListModel::removeMissing(const std::vector<QVariantMap> &rows)
{
    QSet<QString> kept;
    for (const QVariantMap &r : rows)
        kept.insert(r.value(idKey).toString());
    for (int i = count() - 1; i >= 0; --i) {
        if (kept.contains(row(i).value(idKey).toString()))
            continue;
        m_touched = true;
        beginRemoveRows({}, i, i);
        m_rows.erase(m_rows.begin() + i);
        endRemoveRows();
    }
}

void RecordListModel::update(int index, const QVariantMap &next)
{
    QVariantMap &shown = m_rows[static_cast<std::size_t>(index)];
    if (shown == next)
        return;
    QList<int> roles;
    for (int i = 0; i < m_keys.size(); ++i)
        if (shown.value(m_keys[i]) != next.value(m_keys[i]))
            roles.append(Qt::UserRole + i);
    shown = next;
    m_touched = true;
    const QModelIndex at = this->index(index);
    Q_EMIT dataChanged(at, at, roles);
}

void RecordListModel::apply(const std::vector<QVariantMap> &rows)
{
    const int before = count();
    m_touched = false;
    removeMissing(rows);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const QVariantMap &next = rows[static_cast<std::size_t>(i)];
        const int at = indexOf(next.value(idKey), i);
        if (at < 0) {
            m_touched = true;
            beginInsertRows({}, i, i);
            m_rows.insert(m_rows.begin() + i, next);
            endInsertRows();
            continue;
        }
        if (at != i) {
            m_touched = true;
            beginMoveRows({}, at, at, {}, i);
            QVariantMap moving = std::move(m_rows[static_cast<std::size_t>(at)]);
            m_rows.erase(m_rows.begin() + at);
            m_rows.insert(m_rows.begin() + i, std::move(moving));
            endMoveRows();
        }
        update(i, next);
    }
    if (count() != before)
        Q_EMIT countChanged();
    if (m_touched) {
        ++m_revision;
        Q_EMIT revisionChanged();
    }
}

} // namespace halvo::pages
