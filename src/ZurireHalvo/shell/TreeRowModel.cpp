#include "TreeRowModel.h"

#include <QSet>

namespace halvo::shell {

namespace {
constexpr int rowRole = Qt::UserRole + 1;

QString rowKey(const QVariant &row)
{
    const QVariantMap map = row.toMap();
    return map.value(QStringLiteral("kind")).toString() + QLatin1Char('/') + map.value(QStringLiteral("id")).toString();
}
} // namespace

int TreeRowModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant TreeRowModel::data(const QModelIndex &index, int role) const
{
    if (role != rowRole || !index.isValid() || index.row() >= m_rows.size())
        return {};
    return m_rows.at(index.row());
}

QHash<int, QByteArray> TreeRowModel::roleNames() const { return {{rowRole, QByteArrayLiteral("modelData")}}; }

bool TreeRowModel::setRows(const QVariantList &rows)
{
    bool changed = false;
    QSet<QString> wanted;
    wanted.reserve(rows.size());
    for (const QVariant &row : rows)
        wanted.insert(rowKey(row));
    QSet<QString> present;
    present.reserve(m_rows.size());
    for (const QVariant &row : m_rows)
        present.insert(rowKey(row));

    // Walk both lists in order, keeping m_rows[0, at) equal to rows[0, next): a shown row the new
    // list no longer holds is removed, a new row is inserted, a row in both is kept and updated.
    // A row that changed places is removed and inserted again. Runs are applied as one step.
    qsizetype at = 0;
    qsizetype next = 0;
    while (at < m_rows.size() || next < rows.size()) {
        const bool exhausted = next >= rows.size();
        if (at < m_rows.size() && (exhausted || !wanted.contains(rowKey(m_rows.at(at))))) {
            qsizetype end = at + 1;
            while (end < m_rows.size() && (exhausted || !wanted.contains(rowKey(m_rows.at(end)))))
                ++end;
            beginRemoveRows({}, int(at), int(end - 1));
            for (qsizetype k = at; k < end; ++k)
                present.remove(rowKey(m_rows.at(k)));
            m_rows.remove(at, end - at);
            endRemoveRows();
            changed = true;
            continue;
        }
        const QString key = rowKey(rows.at(next));
        if (at < m_rows.size() && rowKey(m_rows.at(at)) == key) {
            if (m_rows.at(at) != rows.at(next)) {
                m_rows[at] = rows.at(next);
                const QModelIndex row = index(int(at));
                Q_EMIT dataChanged(row, row, {rowRole});
                changed = true;
            }
            ++at;
            ++next;
            continue;
        }
        if (present.contains(key)) {
            // The wanted row is shown further down: the row here is out of place.
            beginRemoveRows({}, int(at), int(at));
            present.remove(rowKey(m_rows.at(at)));
            m_rows.remove(at);
            endRemoveRows();
            changed = true;
            continue;
        }
        qsizetype end = next + 1;
        while (end < rows.size() && !present.contains(rowKey(rows.at(end))))
            ++end;
        beginInsertRows({}, int(at), int(at + (end - next) - 1));
        for (qsizetype k = next; k < end; ++k) {
            m_rows.insert(at + (k - next), rows.at(k));
            present.insert(rowKey(rows.at(k)));
        }
        endInsertRows();
        changed = true;
        at += end - next;
        next = end;
    }
    return changed;
}

} // namespace halvo::shell
