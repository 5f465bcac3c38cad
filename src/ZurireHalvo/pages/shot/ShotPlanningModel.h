#pragma once

#include "KeyedRowsModel.h"
#include "RecordPageModel.h"

#include <QStringList>

namespace halvo::pages {

// The shooting plan of the route's shot: priority (Normal stored as absent), shooting order
// (at least 1) and the continuous actions, for the editor and the read-only summary. Priority
// and order edits take an undo checkpoint; action text edits do not; adding, moving and
// deleting an action take one inside the store's action change. Without a shot every value
// reads its default and every write does nothing.
class ShotPlanningModel : public RecordPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool present READ present NOTIFY changed)
    Q_PROPERTY(int priority READ priority NOTIFY changed)
    Q_PROPERTY(QVariantList priorityOptions READ priorityOptions NOTIFY textsChanged)
    Q_PROPERTY(QString priorityLabel READ priorityLabel NOTIFY changed)
    Q_PROPERTY(QString priorityAccessible READ priorityAccessible NOTIFY changed)
    Q_PROPERTY(bool ordered READ ordered NOTIFY changed)
    Q_PROPERTY(QString orderText READ orderText NOTIFY changed)
    Q_PROPERTY(QString orderSummary READ orderSummary NOTIFY changed)
    Q_PROPERTY(bool duplicateOrder READ duplicateOrder NOTIFY changed)
    Q_PROPERTY(QObject *actions READ actions CONSTANT)
    Q_PROPERTY(QStringList actionLines READ actionLines NOTIFY changed)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY textsChanged)
public:
    explicit ShotPlanningModel(QObject *parent = nullptr);

    bool present() const { return findShot() != nullptr; }
    int priority() const; // index in must, normal, low
    QVariantList priorityOptions() const;
    QString priorityLabel() const; // "• Normal"
    QString priorityAccessible() const; // "Priority: Normal"
    bool ordered() const;
    QString orderText() const; // the order in digits, "1" without one
    QString orderSummary() const;
    bool duplicateOrder() const;
    KeyedRowsModel *actions() const { return m_actions; }
    QStringList actionLines() const; // "1. text"
    QVariantMap texts() const;

    Q_INVOKABLE void choosePriority(int index);
    Q_INVOKABLE void setOrdered(bool on);
    Q_INVOKABLE void commitOrder(const QString &text);
    Q_INVOKABLE void setActionText(const QString &actionId, const QString &text);
    Q_INVOKABLE void moveAction(const QString &actionId, int offset);
    Q_INVOKABLE void deleteAction(const QString &actionId);
    Q_INVOKABLE void addAction();

    // Exchanges the action with its neighbour `offset` places away; nothing past either end.
    static void move(std::vector<ShotAction> &actions, const Uuid &id, int offset);

private:
    void editShot(bool checkpoint, const std::function<void(Shot &)> &change);
    void changeActions(const std::function<void(std::vector<ShotAction> &)> &change);
    void refreshActions();
    QVariant shownState() const override;
    KeyedRowsModel *m_actions;
};

} // namespace halvo::pages
