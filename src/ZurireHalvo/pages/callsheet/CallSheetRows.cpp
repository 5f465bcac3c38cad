#include "CallSheetRows.h"

namespace halvo::pages::callsheet {

CallSheetRows::CallSheetRows(QList<QByteArray> roles, QObject *parent)
    : QAbstractListModel(parent), m_roles(std::move(roles))
{
    if (!m_roles.contains("id"))
        m_roles.prepend("id");
}

int CallSheetRows::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

QVariant CallSheetRows::data(const QModelIndex &index, int role) const
{
    const int column = role - Qt::UserRole;
    if (!index.isValid() || index.row() >= count() || column < 0 || column >= m_roles.size())
        return {};
    return m_rows[std::size_t(index.row())].value(QString::fromLatin1(m_roles[column]));
}

QHash<int, QByteArray> CallSheetRows::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roles.size(); ++i)
        names.insert(Qt::UserRole + i, m_roles[i]);
    return names;
}

QVariantMap CallSheetRows::at(int row) const
{
    return row >= 0 && row < count() ? m_rows[std::size_t(row)] : QVariantMap();
}

int CallSheetRows::find(const QVariant &id, int from) const
{
    for (int i = from; i < count(); ++i)
        if (m_rows[std::size_t(i)].value(QStringLiteral("id")) == id)
            return i;
    return -1;
}

void CallSheetRows::apply(std::vector<QVariantMap> rows)
{
    const int before = count();
    QSet<QString> wanted;
    for (const QVariantMap &row : rows)
        wanted.insert(row.value(QStringLiteral("id")).toString());
    for (int i = count() - 1; i >= 0; --i)
        if (!wanted.contains(m_rows[std::size_t(i)].value(QStringLiteral("id")).toString())) {
            beginRemoveRows({}, i, i);
            m_rows.erase(m_rows.begin() + i);
            endRemoveRows();
        }
    for (int i = 0; i < int(rows.size()); ++i) {
        QVariantMap &next = rows[std::size_t(i)];
        const int at = find(next.value(QStringLiteral("id")), i);
        if (at < 0) {
            beginInsertRows({}, i, i);
            m_rows.insert(m_rows.begin() + i, std::move(next));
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
        if (m_rows[std::size_t(i)] != next) {
            // Only the changed roles: bindings on the others (menus, lists) are not rebuilt.
            QList<int> roles;
            for (int r = 0; r < m_roles.size(); ++r) {
                const QString name = QString::fromLatin1(m_roles[r]);
                if (m_rows[std::size_t(i)].value(name) != next.value(name))
                    roles << Qt::UserRole + r;
            }
            m_rows[std::size_t(i)] = std::move(next);
            Q_EMIT dataChanged(index(i), index(i), roles);
        }
    }
    if (count() != before)
        Q_EMIT countChanged();
}

} // namespace halvo::pages::callsheet
