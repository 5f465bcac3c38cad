#pragma once

#include "RecordListModel.h"
#include "StorePageModel.h"

#include <functional>

namespace halvo::pages {

// The library home page: the three counts, one card per project (keyed by project id) and the
// next three shots whose scheduled end has not passed. Cancelled shots count nowhere.
class LibraryPageModel : public StorePageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int projectCount READ projectCount NOTIFY changed)
    Q_PROPERTY(int plannedShots READ plannedShots NOTIFY changed)
    Q_PROPERTY(int completedShots READ completedShots NOTIFY changed)
    Q_PROPERTY(bool canCreate READ canCreate NOTIFY changed)
    Q_PROPERTY(QObject *projects READ projects CONSTANT)
    Q_PROPERTY(QObject *upcoming READ upcoming CONSTANT)
public:
    explicit LibraryPageModel(QObject *parent = nullptr);

    int projectCount() const { return m_projects.count(); }
    int plannedShots() const { return m_planned; }
    int completedShots() const { return m_completed; }
    bool canCreate() const { return store() && !store()->loader().failed(); }
    QObject *projects() { return &m_projects; }
    QObject *upcoming() { return &m_upcoming; }
    RecordListModel &projectRows() { return m_projects; }
    RecordListModel &upcomingRows() { return m_upcoming; }
    QVariantMap texts() const override;

    // The shots not cancelled whose end (start + duration) is not before `now`, by start, equal
    // starts in library order.
    static std::vector<ShotLocation> upcomingShots(const std::vector<ShotLocation> &locations, Date now);
    // The clock the list is computed against (tests set one).
    void setClock(std::function<Date()> clock);

    Q_INVOKABLE void openProject(const QString &projectID);
    Q_INVOKABLE void openShot(const QString &projectID, const QString &actID, const QString &shotID);

protected:
    void refresh() override;

private:
    // Whether the shot counts as coming up at `now`.
    static bool upcoming(const Shot &shot, Date now);
    QVariantMap card(const Project &project, int shots, int complete) const;
    QVariantMap upcomingRow(const ShotLocation &location) const;

    int m_planned = 0;
    int m_completed = 0;
    std::function<Date()> m_clock = &Date::now;
    RecordListModel m_projects;
    RecordListModel m_upcoming;
};

} // namespace halvo::pages
