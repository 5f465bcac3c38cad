#pragma once

#include "RecordPageModel.h"

#include <QDateTime>

#include <functional>

namespace halvo::pages {

// The shoot schedule of the route's shot: whether it is scheduled, its start (written through
// the seconds rule) and its duration (1 ... 10080 minutes). No write takes an undo checkpoint,
// and none is gated here: the store refuses what the sharing rules forbid.
class ScheduleFieldsModel : public RecordPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool scheduled READ scheduled NOTIFY changed)
    Q_PROPERTY(QDateTime start READ start NOTIFY changed)
    Q_PROPERTY(QString durationText READ durationText NOTIFY changed)
    Q_PROPERTY(QString endText READ endText NOTIFY changed)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY textsChanged)
public:
    explicit ScheduleFieldsModel(QObject *parent = nullptr);

    bool scheduled() const;
    QDateTime start() const; // invalid when not scheduled
    QString durationText() const; // "30" for a missing shot
    QString endText() const; // start + duration in the interface language
    QVariantMap texts() const;

    Q_INVOKABLE void setScheduled(bool on);
    Q_INVOKABLE void setStart(const QDateTime &start);
    Q_INVOKABLE void commitDuration(const QString &text);

    // The clock of "now" (tests set it).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

private:
    void editShot(const std::function<void(Shot &)> &change);
    QVariant shownState() const override;
    std::function<QDateTime()> m_clock = [] { return QDateTime::currentDateTime(); };
};

} // namespace halvo::pages
