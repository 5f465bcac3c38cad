#pragma once

#ifndef Q_MOC_RUN
#include "CalendarAgenda.h"
#include "CalendarMonth.h"
#include "store/StoreWatch.h"
#endif

#include "KeyedRowsModel.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace halvo::cal {

// The calendar page: month grid and day agenda of the library's shots, call sheets and
// running-order entries, over the window's calendar state (day, month, mode, project filter),
// which the shell keeps. Every list is rebuilt from the store when the library, the language or
// the state changes; the month's counts take one walk over the library.
class CalendarPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(halvo::HalvoStore *store READ store WRITE setStore NOTIFY storeChanged)
    // The shell controller: its go() navigates.
    Q_PROPERTY(QObject *shell READ shell WRITE setShell NOTIFY shellChanged)
    // The window's page state: its calendarState holds the page state.
    Q_PROPERTY(QObject *pageState READ pageState WRITE setPageState NOTIFY pageStateChanged)
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY compactChanged)
    Q_PROPERTY(bool compact READ compact NOTIFY compactChanged)
    Q_PROPERTY(bool english READ english NOTIFY changed)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY changed)
    Q_PROPERTY(int mode READ mode WRITE setMode NOTIFY changed)
    Q_PROPERTY(QString projectFilter READ projectFilter WRITE setProjectFilter NOTIFY changed)
    Q_PROPERTY(QVariantList filterOptions READ filterOptions NOTIFY changed)
    Q_PROPERTY(bool canSchedule READ canSchedule NOTIFY changed)
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY changed)
    Q_PROPERTY(QString monthKey READ monthKey NOTIFY changed)
    Q_PROPERTY(QStringList weekdays READ weekdays NOTIFY changed)
    Q_PROPERTY(QObject *cells READ cells CONSTANT)
    Q_PROPERTY(QString dayTitle READ dayTitle NOTIFY changed)
    Q_PROPERTY(QString dayKey READ dayKey NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(bool dayEmpty READ dayEmpty NOTIFY changed)
    Q_PROPERTY(bool offersDaySchedule READ offersDaySchedule NOTIFY changed)
    Q_PROPERTY(QObject *agenda READ agenda CONSTANT)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)
    // {id, shotID, date, projectID} while the schedule sheet is asked for, else empty.
    Q_PROPERTY(QVariantMap scheduleRequest READ scheduleRequest NOTIFY scheduleRequestChanged)
    // {projectID, sheetID} while the call sheet editor is asked for, else empty.
    Q_PROPERTY(QVariantMap selectedCallSheet READ selectedCallSheet NOTIFY selectedCallSheetChanged)

public:
    explicit CalendarPageModel(QObject *parent = nullptr);

    HalvoStore *store() const { return m_store; }
    void setStore(HalvoStore *store);
    QObject *shell() const { return m_shell; }
    void setShell(QObject *shell);
    QObject *pageState() const { return m_pageState; }
    void setPageState(QObject *state);
    qreal width() const { return m_width; }
    void setWidth(qreal width);
    bool compact() const { return m_width < 892; }
    bool english() const { return m_store && m_store->preferences().english(); }
    bool loadFailed() const { return m_store && m_store->loader().failed(); }
    int mode() const;
    void setMode(int mode);
    QString projectFilter() const;
    void setProjectFilter(const QString &filter);
    QVariantList filterOptions() const;
    bool canSchedule() const;
    QString monthTitle() const;
    QString monthKey() const;
    QStringList weekdays() const;
    pages::KeyedRowsModel *cells() { return &m_cells; }
    QString dayTitle() const;
    QString dayKey() const;
    QString summary() const;
    bool dayEmpty() const { return m_items.empty(); }
    bool offersDaySchedule() const { return !pageShots().empty(); }
    pages::KeyedRowsModel *agenda() { return &m_agenda; }
    QVariantMap texts() const;
    QVariantMap scheduleRequest() const { return m_scheduleRequest; }
    QVariantMap selectedCallSheet() const { return m_selectedCallSheet; }

    // The page's lists: shots not cancelled and sheets, limited by the filter, in library order.
    std::vector<ShotLocation> pageShots() const;
    std::vector<CallSheetLocation> pageSheets() const;
    // The chosen day's shots in day order, and its events.
    std::vector<ShotLocation> dailyShots() const;
    const std::vector<AgendaItem> &items() const { return m_items; }
    const std::vector<MonthCell> &monthCells() const { return m_monthCells; }

    Q_INVOKABLE void moveDay(int days);
    Q_INVOKABLE void moveMonth(int months);
    Q_INVOKABLE void pickDay(int index);
    Q_INVOKABLE void goToday();
    Q_INVOKABLE void beginSchedule(const QString &shotID);
    Q_INVOKABLE void endSchedule();
    Q_INVOKABLE void openShot(const QString &shotID);
    Q_INVOKABLE void removeSchedule(const QString &shotID);
    Q_INVOKABLE void openCallSheet(const QString &sheetID);
    Q_INVOKABLE void openPlan(const QString &sheetID);
    Q_INVOKABLE void closeCallSheet();
    Q_INVOKABLE void exportCallSheet(const QString &sheetID); // the call-sheet PDF save flow

    // The clock of "today"; tests fix it.
    void setNow(std::function<Date()> now)
    {
        m_now = std::move(now);
        refresh();
    }

Q_SIGNALS:
    void storeChanged();
    void shellChanged();
    void pageStateChanged();
    void compactChanged();
    void changed();
    void scheduleRequestChanged();
    void selectedCallSheetChanged();

private Q_SLOTS:
    void refresh();

private:
    struct State {
        Date day;
        Date month;
        int mode = 0;
        QString filter = QStringLiteral("all");
    };
    State state() const;
    void setState(const State &state);
    bool validateFilter(); // true when it reset the filter
    void countDay();
    std::optional<ShotLocation> findShot(const QString &shotID) const;
    std::optional<CallSheetLocation> findSheet(const QString &sheetID) const;

    QPointer<HalvoStore> m_store;
    StoreWatch m_watch;
    QPointer<QObject> m_shell;
    QPointer<QObject> m_pageState;
    State m_local; // without a page state
    qreal m_width = 1200;
    std::function<Date()> m_now = [] { return Date::now(); };
    // Point into the store's library: valid until its next change, which refreshes them at once;
    // the texts and counts the page shows are copies.
    std::vector<AgendaItem> m_items;
    int m_dayShots = 0;
    int m_daySheets = 0;
    std::vector<MonthCell> m_monthCells;
    pages::KeyedRowsModel m_cells;
    pages::KeyedRowsModel m_agenda;
    QVariantMap m_scheduleRequest;
    QVariantMap m_selectedCallSheet;
};

} // namespace halvo::cal
