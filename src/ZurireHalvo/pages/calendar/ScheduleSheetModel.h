#pragma once

#ifndef Q_MOC_RUN
#include "store/HalvoStore.h"
#include "store/StoreWatch.h"
#endif

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace halvo::cal {

// The schedule-a-shot sheet: a shot, a start and a duration in minutes, the planned end and the
// scheduled shots the slot would overlap. Saving writes the start (to the minute) and the
// duration as one undo step.
class ScheduleSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(halvo::HalvoStore *store READ store WRITE setStore NOTIFY changed)
    // The page's request {shotID, date, projectID}; setting it opens the sheet on it.
    Q_PROPERTY(QVariantMap request READ request WRITE setRequest NOTIFY changed)
    Q_PROPERTY(QString selected READ selected WRITE setSelected NOTIFY changed)
    Q_PROPERTY(QDateTime date READ date WRITE setDate NOTIFY changed)
    Q_PROPERTY(QString durationText READ durationText WRITE setDurationText NOTIFY changed)
    Q_PROPERTY(QVariantList shotOptions READ shotOptions NOTIFY changed)
    Q_PROPERTY(bool valid READ valid NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(bool statusWarning READ statusWarning NOTIFY changed)
    Q_PROPERTY(bool alreadyScheduled READ alreadyScheduled NOTIFY changed)
    Q_PROPERTY(int conflictCount READ conflictCount NOTIFY changed)
    Q_PROPERTY(QString conflictTitle READ conflictTitle NOTIFY changed)
    Q_PROPERTY(QStringList conflictLines READ conflictLines NOTIFY changed)
    Q_PROPERTY(int stepperValue READ stepperValue NOTIFY changed)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)

public:
    explicit ScheduleSheetModel(QObject *parent = nullptr);

    HalvoStore *store() const { return m_store; }
    void setStore(HalvoStore *store);
    QVariantMap request() const { return m_request; }
    void setRequest(const QVariantMap &request);
    QString selected() const { return m_selected; }
    void setSelected(const QString &selected);
    QDateTime date() const { return m_date.toDateTime(); }
    void setDate(const QDateTime &date);
    QString durationText() const { return m_durationText; }
    void setDurationText(const QString &text);

    std::vector<ShotLocation> locations() const;
    std::optional<ShotLocation> selectedLocation() const;
    std::optional<std::int64_t> duration() const;
    bool valid() const;
    std::vector<ShotLocation> conflicts() const;
    Date start() const; // the minute of the chosen date

    QVariantList shotOptions() const;
    QString statusText() const;
    bool statusWarning() const { return !validDuration(); }
    bool alreadyScheduled() const;
    int conflictCount() const { return int(conflicts().size()); }
    QString conflictTitle() const;
    QStringList conflictLines() const;
    int stepperValue() const;
    QVariantMap texts() const;

    Q_INVOKABLE void step(int delta);
    // Saves when valid and answers whether the sheet is done.
    Q_INVOKABLE bool save();

    void setNow(std::function<Date()> now) { m_now = std::move(now); }

Q_SIGNALS:
    void changed();

private:
    bool english() const { return m_store && m_store->preferences().english(); }
    bool validDuration() const;
    void appear();
    void loadSelection();

    QPointer<HalvoStore> m_store;
    StoreWatch m_watch;
    QVariantMap m_request;
    std::optional<Uuid> m_initial;
    Date m_initialDate;
    std::optional<Uuid> m_projectID;
    QString m_selected;
    Date m_date;
    QString m_durationText = QStringLiteral("30");
    std::function<Date()> m_now = [] { return Date::now(); };
};

} // namespace halvo::cal
