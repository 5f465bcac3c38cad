#include "CalendarPageModel.h"
#include "RouteIds.h"
#include "ScheduleSheetModel.h"
#include "ShellController.h"
#include "TestWindow.h"
#include "callsheet/CallSheetSites.h"
#include "model/Schedule.h"

#include <QAccessible>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace halvo;

namespace {

Date utc(int day, int hour, int minute = 0)
{
    return *Calendar::instant(2026, 3, day, hour, minute, 0, QTimeZone::utc());
}

// A day with 30 events on 16 March (UTC): 24 shots from 07:00, two of
// them overlapping, a call sheet at 06:30 and five running-order entries; one unscheduled shot.
struct BusyDay {
    Uuid project, act, sheet, firstEntry, overlapping, unscheduled;

    explicit BusyDay(HalvoStore &store)
    {
        Library library;
        Project p = Project::make("长片 Feature Harbour");
        Act a = Act::make("第一场 Opening");
        for (int i = 0; i < 24; ++i) {
            Shot s = Shot::make(std::to_string(i + 1) + (i % 5 == 0 ? "A" : ""), i % 2 ? "街道远景 Street" : "Close-up on hands", {});
            s.scheduledAt = utc(16, 7).adding(1800.0 * i);
            s.durationMinutes = i == 3 ? 45 : 30;
            if (i % 4 == 0)
                s.priorityValue = ShotPriority::must;
            a.shots.push_back(s);
        }
        overlapping = a.shots[3].id;
        Shot free = Shot::make("99", "Insert: letter", {});
        unscheduled = free.id;
        a.shots.push_back(free);
        CallSheet sheet = CallSheet::make(utc(16, 12));
        sheet.timeZoneID = "UTC";
        sheet.set("generalCall", "06:30");
        sheet.set("version", "Draft");
        sheet.set("location", "上海市黄浦区中山东一路 Bund");
        sheet.set("address", "1 Zhongshan East Rd");
        for (int i = 0; i < 5; ++i) {
            const Uuid entry = addPlan(sheet);
            if (i == 0)
                firstEntry = entry;
            sheet.set(planKey(entry, "start"), std::to_string(8 + 2 * i) + ":15");
            sheet.set(planKey(entry, "duration"), "20");
            sheet.set(planKey(entry, "event"), i == 2 ? "午饭 Lunch" : "Company move");
            sheet.set(planKey(entry, "people"), "All crew");
        }
        p.setCallSheets({sheet});
        this->sheet = sheet.id;
        project = p.id;
        act = a.id;
        p.acts.push_back(a);
        library.projects.push_back(p);
        store.setLibrary(library);
        store.flush();
    }
};

class CalendarWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(w.firstFrame());
        day = std::make_unique<BusyDay>(w.store());
        shell::CalendarViewState state = w.shell()->pageState()->calendarState();
        state.day = state.month = utc(16, 12);
        w.shell()->pageState()->setCalendarState(state);
        w.shell()->go(QStringLiteral("calendar"));
        w.settle();
        page = w.find(QStringLiteral("page-calendar"));
        ASSERT_TRUE(page);
        model = page->property("model").value<cal::CalendarPageModel *>();
        ASSERT_TRUE(model);
    }

    // The shown item of that name (an agenda that is going away may still hold one).
    QQuickItem *shown(const QString &name, QQuickItem *from = nullptr) const
    {
        from = from ? from : w.window->contentItem();
        if (!from->isVisible())
            return nullptr;
        if (from->objectName() == name)
            return from;
        for (QQuickItem *child : from->childItems())
            if (QQuickItem *found = shown(name, child))
                return found;
        return nullptr;
    }

    // Scrolls the page so that the item is shown, then clicks its centre.
    void click(const QString &name)
    {
        QQuickItem *item = shown(name);
        ASSERT_TRUE(item) << name.toStdString();
        if (auto *scroll = w.find(QStringLiteral("calendar-scroll"))) {
            const QPointF inPage = item->mapToItem(scroll, QPointF(0, item->height() / 2));
            if (inPage.y() < 0 || inPage.y() > scroll->height())
                scroll->setProperty("contentY", qMax(0.0, scroll->property("contentY").toReal() + inPage.y() - 100));
            w.settle();
        }
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(w.window, Qt::LeftButton, {}, centre.toPoint());
        w.settle();
    }

    void resizeTo(int pageWidth)
    {
        w.window->resize(w.window->width() + pageWidth - int(page->width()), 900);
        w.settle();
        ASSERT_EQ(int(page->width()), pageWidth);
    }

    // The days above are UTC days: the computer's zone is UTC before the window is built.
    struct UtcZone {
        UtcZone() { setenv("TZ", "UTC", 1); tzset(); }
    } zone;
    QTemporaryDir folder;
    test::TestWindow w{folder.path()};
    std::unique_ptr<BusyDay> day;
    QQuickItem *page = nullptr;
    cal::CalendarPageModel *model = nullptr;
};

TEST_F(CalendarWindow, SwitchesModesAndPicksDays)
{
    EXPECT_EQ(model->agenda()->count(), 30);
    EXPECT_TRUE(shown(QStringLiteral("calendar-month-grid")));
    click(QStringLiteral("calendar-mode-day"));
    EXPECT_EQ(w.shell()->pageState()->calendarState().mode, 1);
    EXPECT_FALSE(shown(QStringLiteral("calendar-month-grid")));
    click(QStringLiteral("calendar-mode-month"));
    EXPECT_EQ(w.shell()->pageState()->calendarState().mode, 0);

    click(QStringLiteral("calendar-day-17")); // 23 February … 17 is 12 March
    EXPECT_EQ(cal::dayOf(w.shell()->pageState()->calendarState().day, QTimeZone::utc()), QDate(2026, 3, 12));
    EXPECT_EQ(w.text(QStringLiteral("calendar-day-summary")), QString::fromUtf8("暂无安排"));
    click(QStringLiteral("calendar-next-day"));
    EXPECT_EQ(cal::dayOf(w.shell()->pageState()->calendarState().day, QTimeZone::utc()), QDate(2026, 3, 13));
    click(QStringLiteral("calendar-next-month"));
    EXPECT_EQ(model->monthKey(), "2026-04");
}

TEST_F(CalendarWindow, SchedulesAShotFromTheDayViewAndWarnsOfTheOverlap)
{
    click(QStringLiteral("calendar-mode-day"));
    EXPECT_TRUE(shown(QStringLiteral("calendar-overlap-") + pages::idText(day->overlapping)));
    click(QStringLiteral("calendar-schedule"));
    auto *sheet = page->property("scheduleSheet").value<QObject *>();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->property("opened").toBool());
    auto *schedule = sheet->property("model").value<cal::ScheduleSheetModel *>();
    ASSERT_TRUE(schedule);
    EXPECT_EQ(schedule->selected(), pages::idText(day->unscheduled)) << "the unscheduled shot";
    schedule->setDate(utc(16, 7, 10).toDateTime());
    click(QStringLiteral("schedule-duration"));
    QTest::keyClick(w.window, Qt::Key_A, Qt::ControlModifier);
    w.type(QStringLiteral("25"));
    EXPECT_EQ(schedule->durationText(), "25");
    EXPECT_TRUE(shown(QStringLiteral("schedule-conflicts")));
    w.grab(QStringLiteral("calendar-schedule-sheet"));
    QTest::keyClick(w.window, Qt::Key_Return);
    w.settle();
    EXPECT_FALSE(sheet->property("opened").toBool());
    const Shot *saved = nullptr;
    for (const ShotLocation &location : w.store().locations())
        if (location.shot->id == day->unscheduled)
            saved = location.shot;
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->scheduledAt, utc(16, 7, 10));
    EXPECT_EQ(saved->durationMinutes, 25);
    EXPECT_EQ(model->agenda()->count(), 31);
    EXPECT_TRUE(shown(QStringLiteral("calendar-overlap-") + pages::idText(day->unscheduled)));

    click(QStringLiteral("calendar-schedule")); // Esc cancels
    QTest::keyClick(w.window, Qt::Key_Escape);
    w.settle();
    EXPECT_FALSE(sheet->property("opened").toBool());
    EXPECT_TRUE(model->scheduleRequest().isEmpty());
}

TEST_F(CalendarWindow, ARunningOrderRowOpensItsSheetOnTheRunningOrderTab)
{
    w.store().documents().callSheetSections()[day->sheet] = 2;
    click(QStringLiteral("calendar-plan-") + pages::idText(cal::planItemID(day->sheet, day->firstEntry)));
    EXPECT_EQ(w.store().documents().callSheetSections()[day->sheet], 3);
    auto *editor = page->property("lastEditor").value<QQuickWindow *>();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    QObject *workspace = editor->property("workspace").value<QObject *>();
    ASSERT_TRUE(workspace);
    EXPECT_EQ(workspace->property("sheetId").toString(), pages::idText(day->sheet));
    EXPECT_EQ(workspace->property("section").toInt(), 3) << "on the running-order tab";
    EXPECT_TRUE(model->selectedCallSheet().isEmpty());
    editor->close();
    w.settle();

    // The sheet row's button opens the editor on the tab it remembers.
    w.store().documents().callSheetSections()[day->sheet] = 1;
    click(QStringLiteral("calendar-open-sheet-") + pages::idText(day->sheet));
    editor = page->property("lastEditor").value<QQuickWindow *>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->property("workspace").value<QObject *>()->property("section").toInt(), 1);
    w.grab(QStringLiteral("calendar-after-editor"));
    editor->close();
}

// Every control shown on the page has a name a screen reader can read (the walk goes through
// the window, as the platform bridge does, and checks the page's own controls).
bool within(QObject *object, QQuickItem *root)
{
    for (auto *item = qobject_cast<QQuickItem *>(object); item; item = item->parentItem())
        if (item == root)
            return true;
    return false;
}

void collectUnnamed(QAccessibleInterface *node, QQuickItem *page, QStringList &unnamed, int &controls, int depth = 0)
{
    if (!node || depth > 60 || node->state().invisible)
        return;
    const QAccessible::Role role = node->role();
    const bool control = within(node->object(), page)
                         && (role == QAccessible::Button || role == QAccessible::ComboBox
                             || role == QAccessible::CheckBox || role == QAccessible::RadioButton);
    controls += control;
    if (control && node->text(QAccessible::Name).trimmed().isEmpty()) {
        QObject *object = node->object();
        unnamed << (object ? object->objectName() + "/" + object->metaObject()->className() : QStringLiteral("?"));
    }
    for (int i = 0; i < node->childCount(); ++i)
        collectUnnamed(node->child(i), page, unnamed, controls, depth + 1);
}

TEST_F(CalendarWindow, EveryShownControlHasAName)
{
    QAccessible::setActive(true);
    for (const int mode : {0, 1}) {
        model->setMode(mode);
        w.settle();
        QStringList unnamed;
        int controls = 0;
        collectUnnamed(QAccessible::queryAccessibleInterface(w.window), page, unnamed, controls);
        EXPECT_GT(controls, 30) << "the walk reaches the rows";
        EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(", ").toStdString();
    }
    model->beginSchedule({});
    w.settle();
    auto *sheet = page->property("scheduleSheet").value<QObject *>()->property("contentItem").value<QQuickItem *>();
    QStringList unnamed;
    int controls = 0;
    collectUnnamed(QAccessible::queryAccessibleInterface(w.window), sheet, unnamed, controls);
    EXPECT_GT(controls, 4) << "the schedule sheet's controls";
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(", ").toStdString();
}

TEST_F(CalendarWindow, Grabs)
{
    struct Look {
        const char *name;
        const char *language, *appearance;
        int mode, width;
    };
    const Look looks[] = {
        {"calendar-month-wide-en-light", "en", "light", 0, 1100}, {"calendar-month-wide-zh-dark", "zh", "dark", 0, 1100},
        {"calendar-month-892-en-light", "en", "light", 0, 892}, {"calendar-month-891-zh-light", "zh", "light", 0, 891},
        {"calendar-day-891-en-dark", "en", "dark", 1, 891}, {"calendar-day-wide-zh-light", "zh", "light", 1, 1100},
    };
    for (const Look &look : looks) {
        w.store().preferences().setLanguage(look.language);
        w.store().preferences().setAppearance(look.appearance);
        resizeTo(look.width);
        EXPECT_EQ(model->compact(), look.width < 892) << look.name;
        model->setMode(look.mode);
        w.settle();
        w.grab(QString::fromUtf8(look.name));
    }
    // The end of the day of 30 events.
    auto *scroll = w.find(QStringLiteral("calendar-scroll"));
    scroll->setProperty("contentY", scroll->property("contentHeight").toReal() - scroll->height());
    w.grab(QStringLiteral("calendar-day-30-items-end"));
}

} // namespace
