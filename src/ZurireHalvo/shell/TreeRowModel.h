#pragma once

#include <QAbstractListModel>
#include <QVariantList>
#include <QVariantMap>

namespace halvo::shell {

// The sidebar outline as a list model. Each new set of rows is applied as the insertions,
// removals and changes that turn the old rows into it (rows are matched by kind and id), so a
// node that opens or closes adds or removes only its own rows and the list can animate them.
// Every row is one map under the role "modelData".
class TreeRowModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Answers whether any row was inserted, removed or changed.
    bool setRows(const QVariantList &rows);
    const QVariantList &rows() const { return m_rows; }

private:
    QVariantList m_rows;
};

} // namespace halvo::shell
