#pragma once

#include "RecordListModel.h"
#include "StorePageModel.h"

namespace halvo::pages {

// The cast card of the People section: one row per cast entry (keyed by its id) with its
// summary lines and its fields, adding and removing entries.
class CastEditorModel : public StorePageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString projectID READ projectText WRITE setProjectText NOTIFY projectChanged)
    Q_PROPERTY(QObject *members READ members CONSTANT)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(bool removalPending READ removalPending NOTIFY pendingChanged)
public:
    explicit CastEditorModel(QObject *parent = nullptr);

    QString projectText() const { return idText(m_project); }
    void setProjectText(const QString &id);
    QObject *members() { return &m_members; }
    RecordListModel &memberRows() { return m_members; }
    bool empty() const { return m_members.count() == 0; }
    bool removalPending() const { return m_removing.has_value(); }
    QVariantMap texts() const override;

    // "character", "actor", "phone", "email" or "notes" of an entry.
    Q_INVOKABLE void setField(const QString &memberID, const QString &key, const QString &text);
    Q_INVOKABLE void addMember();
    Q_INVOKABLE void requestRemoval(const QString &memberID);
    Q_INVOKABLE void cancelRemoval();
    Q_INVOKABLE void confirmRemoval();
    Q_INVOKABLE bool finishEditing();

Q_SIGNALS:
    void projectChanged();
    void pendingChanged();

protected:
    void refresh() override;

private:
    QVariantMap memberRow(const CastMember &member) const;

    Uuid m_project;
    std::optional<Uuid> m_removing;
    RecordListModel m_members;
};

} // namespace halvo::pages
