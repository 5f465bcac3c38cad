#pragma once

#include <QAbstractListModel>
#include <QByteArrayList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace halvo::pages {

// A list model of rows keyed by the "id" value of each row. `setRows` applies a new list as
// removals, moves, insertions and data changes (never a reset), so delegates, their focus and
// an input method's pre-edit text survive edits of the rows. Roles are the names given at
// construction; each row is a map of them.
//     KeyedRowsModel takes({"id", "label", "notes"});  takes.setRows(rowsOf(shot));
class KeyedRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    explicit KeyedRowsModel(QByteArrayList roles, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_rows.size()); }
    const std::vector<QVariantMap> &rows() const { return m_rows; }
    Q_INVOKABLE QVariantMap get(int row) const;

    void setRows(std::vector<QVariantMap> rows);

Q_SIGNALS:
    void countChanged();

private:
    int indexOf(const QVariant &id, int from) const;
    void removeMissing(const std::vector<QVariantMap> &rows);
    void placeInOrder(const std::vector<QVariantMap> &rows);
    QByteArrayList m_roles;
    std::vector<QVariantMap> m_rows;
};

} // namespace halvo::pages
