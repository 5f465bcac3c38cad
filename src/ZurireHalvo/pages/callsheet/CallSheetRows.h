#pragma once

#include <QAbstractListModel>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace halvo::pages::callsheet {

// A list of rows keyed by their "id" value. A new list is applied as removals, moves, inserts and
// changes of the rows that differ, never as a reset, so delegates (their focus and an input
// method's composition) survive every keystroke.
class CallSheetRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("rows belong to their page model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    // The roles, by name; each row's values are looked up by these names.
    explicit CallSheetRows(QList<QByteArray> roles, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const std::vector<QVariantMap> &rows() const { return m_rows; }
    Q_INVOKABLE QVariantMap at(int row) const;
    void apply(std::vector<QVariantMap> rows);

Q_SIGNALS:
    void countChanged();

private:
    int find(const QVariant &id, int from) const;

    QList<QByteArray> m_roles;
    std::vector<QVariantMap> m_rows;
};

} // namespace halvo::pages::callsheet
