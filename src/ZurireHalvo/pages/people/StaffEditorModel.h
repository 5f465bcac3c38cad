#pragma once

#include "RecordListModel.h"
#include "StorePageModel.h"

#include <QVariantList>

namespace halvo::pages {

// The staff card of the People section: the director and the staff members as summary tiles
// and as a form (names, roles, custom role text, contacts), adding and removing members, and
// the merge of two entries of the same name. Members are rows keyed by member id.
class StaffEditorModel : public StorePageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString projectID READ projectText WRITE setProjectText NOTIFY projectChanged)
    Q_PROPERTY(QString director READ director NOTIFY changed)
    Q_PROPERTY(QString directorPhone READ directorPhone NOTIFY changed)
    Q_PROPERTY(QString directorEmail READ directorEmail NOTIFY changed)
    Q_PROPERTY(QString directorNotes READ directorNotes NOTIFY changed)
    Q_PROPERTY(QVariantList summary READ summary NOTIFY changed)
    Q_PROPERTY(QObject *members READ members CONSTANT)
    Q_PROPERTY(bool removalPending READ removalPending NOTIFY pendingChanged)
    Q_PROPERTY(QString mergeTarget READ mergeTarget NOTIFY pendingChanged)
    Q_PROPERTY(QString mergeDescription READ mergeDescription NOTIFY changed)
public:
    explicit StaffEditorModel(QObject *parent = nullptr);

    QString projectText() const { return idText(m_project); }
    void setProjectText(const QString &id);
    QString director() const;
    QString directorPhone() const;
    QString directorEmail() const;
    QString directorNotes() const;
    QVariantList summary() const;
    QObject *members() { return &m_members; }
    RecordListModel &memberRows() { return m_members; }
    bool removalPending() const { return m_removing.has_value(); }
    QString mergeTarget() const { return m_merging ? idText(m_merging->first) : QString(); }
    QString mergeDescription() const;
    QVariantMap texts() const override;

    // The other members whose trimmed name equals this one's, ignoring case; blank names never
    // match.
    static std::vector<HalvoMember> sameName(const std::vector<HalvoMember> &members, const Uuid &id);
    // The explanation, then "name · roles" of the target and of the other, a blank line apart.
    static QString mergeDescription(const Project &project, const Uuid &target, const Uuid &other, bool english);

    // "name", "phone", "email" or "notes" of the director.
    Q_INVOKABLE void setDirectorField(const QString &key, const QString &text);
    // "name", "customRole", "phone", "email" or "notes" of a member.
    Q_INVOKABLE void setMemberField(const QString &memberID, const QString &key, const QString &text);
    // The 18 roles in order with whether the member holds each.
    Q_INVOKABLE QVariantList roleChoices(const QString &memberID) const;
    Q_INVOKABLE void setRole(const QString &memberID, int roleIndex, bool selected);
    // The new member's id; empty when nothing was added.
    Q_INVOKABLE QString addMember();
    Q_INVOKABLE void requestRemoval(const QString &memberID);
    Q_INVOKABLE void cancelRemoval();
    Q_INVOKABLE void confirmRemoval();
    Q_INVOKABLE void startMerge(const QString &targetID, const QString &otherID);
    Q_INVOKABLE void cancelMerge();
    Q_INVOKABLE void confirmMerge();
    // "Done": saves; false keeps the form open.
    Q_INVOKABLE bool finishEditing();

Q_SIGNALS:
    void projectChanged();
    void pendingChanged();

protected:
    void refresh() override;

private:
    std::optional<Project> project() const;
    QVariantMap memberRow(const HalvoMember &member, const std::vector<HalvoMember> &all) const;
    void editMember(const Uuid &id, const std::function<void(HalvoMember &)> &change);

    Uuid m_project;
    std::optional<Uuid> m_removing;
    std::optional<std::pair<Uuid, Uuid>> m_merging; // target, other
    RecordListModel m_members;
};

// Whether a text has anything but white space and line breaks.
bool hasVisibleText(const std::string &text);
// A person tile's contact: {phone, email, notes}, or null when all three are empty.
QVariant contactValue(const std::optional<PersonContact> &contact);

} // namespace halvo::pages
