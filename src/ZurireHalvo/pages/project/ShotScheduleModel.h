#pragma once

#include "RecordListModel.h"
#include "StorePageModel.h"

#include <QDate>
#include <QTimeZone>

namespace halvo::pages {

// The project's shot schedule: every shot in shooting order (ordered shots by order, ties and
// unordered shots in story order), optionally only those starting on one day.
class ShotScheduleModel : public StorePageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString projectID READ projectText WRITE setProjectText NOTIFY projectChanged)
    Q_PROPERTY(bool missing READ missing NOTIFY changed)
    Q_PROPERTY(bool byDay READ byDay WRITE setByDay NOTIFY filterChanged)
    Q_PROPERTY(QDate day READ dayDate NOTIFY filterChanged)
    Q_PROPERTY(QDateTime dayInstant READ dayInstant NOTIFY filterChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QObject *rows READ rows CONSTANT)
public:
    explicit ShotScheduleModel(QObject *parent = nullptr);

    QString projectText() const { return idText(m_project); }
    void setProjectText(const QString &id);
    bool missing() const;
    bool byDay() const { return m_byDay; }
    void setByDay(bool on);
    QDate dayDate() const;
    // A picked day: noon of it in the zone, never midnight (which some zones skip).
    Q_INVOKABLE void setDayDate(const QDate &date);
    QDateTime dayInstant() const { return m_day.toDateTime(); }
    // The day picker's choice (already noon of the picked day): its day in the zone.
    Q_INVOKABLE void setDayInstant(const QDateTime &instant) { setDayDate(instant.toTimeZone(m_zone).date()); }
    bool empty() const { return m_rows.count() == 0; }
    QObject *rows() { return &m_rows; }
    RecordListModel &scheduleRows() { return m_rows; }
    QVariantMap texts() const override;

    // The zone days are read in (the machine's; tests set one).
    void setZone(const QTimeZone &zone);

    Q_INVOKABLE void open(const QString &actID, const QString &shotID);

Q_SIGNALS:
    void projectChanged();
    void filterChanged();

protected:
    void refresh() override;

private:
    QVariantMap row(const ScheduledShot &entry) const;

    Uuid m_project;
    bool m_byDay = false;
    Date m_day = Date::now();
    QTimeZone m_zone = QTimeZone::systemTimeZone();
    RecordListModel m_rows;
};

} // namespace halvo::pages
