#include "BoardTileRows.h"

#include <algorithm>

namespace halvo::pages {

namespace {
int rowsOf(int count, int columns) { return (count + columns - 1) / columns; }
} // namespace

void BoardTileRows::setCount(int count)
{
    if (count == m_count)
        return;
    resize(std::max(0, count), m_columns);
    Q_EMIT countChanged();
}

void BoardTileRows::setColumns(int columns)
{
    if (columns == m_columns)
        return;
    resize(m_count, std::max(1, columns));
    Q_EMIT columnsChanged();
}

int BoardTileRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rowsOf(m_count, m_columns);
}

void BoardTileRows::resize(int count, int columns)
{
    const int before = rowsOf(m_count, m_columns);
    const int after = rowsOf(count, columns);
    if (after > before)
        beginInsertRows({}, before, after - 1);
    else if (after < before)
        beginRemoveRows({}, after, before - 1);
    m_count = count;
    m_columns = columns;
    if (after > before)
        endInsertRows();
    else if (after < before)
        endRemoveRows();
}

} // namespace halvo::pages
