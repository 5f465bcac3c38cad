#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace halvo::pages {

// The rows of a grid of `count` tiles in `columns` columns, for a view that builds one row of
// tiles per row. A change of either adds or removes rows at the end, so the view keeps its
// place and the rows it built; each row finds its tiles from its index.
class BoardTileRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY countChanged)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)
public:
    explicit BoardTileRows(QObject *parent = nullptr) : QAbstractListModel(parent) { }

    int count() const { return m_count; }
    void setCount(int count);
    int columns() const { return m_columns; }
    void setColumns(int columns);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &, int) const override { return {}; }

Q_SIGNALS:
    void countChanged();
    void columnsChanged();

private:
    void resize(int count, int columns);

    int m_count = 0;
    int m_columns = 1;
};

} // namespace halvo::pages
