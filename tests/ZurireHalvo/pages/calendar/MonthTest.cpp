#include "CalendarFixture.h"

#include <QLocale>

namespace halvo::cal::test {

namespace {

struct DefaultLocale {
    explicit DefaultLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(previous); }
    QLocale previous;
};

QDate dayIn(Date instant) { return dayOf(instant, pageZone()); }

} // namespace

TEST_F(CalendarTest, TheGridHoldsSixWeeksFromMonday)
{
    const DefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates)); // Sunday first there
    struct Case {
        const char *name;
        Date month;
        QDate first, last;
        int inMonth;
    };
    const Case cases[] = {
        {"February 2027 begins on a Monday", at(2027, 2, 10), {2027, 2, 1}, {2027, 3, 14}, 28},
        {"February 2026 begins on a Sunday", at(2026, 2, 10), {2026, 1, 26}, {2026, 3, 8}, 28},
        {"March 2026, 31 days", at(2026, 3, 31, 23, 59), {2026, 2, 23}, {2026, 4, 5}, 31},
    };
    for (const Case &c : cases) {
        showDay(c.month);
        const auto &cells = page.monthCells();
        ASSERT_EQ(cells.size(), 42u) << c.name;
        EXPECT_EQ(cells.front().date, c.first) << c.name;
        EXPECT_EQ(cells.back().date, c.last) << c.name;
        EXPECT_EQ(cells.front().date.dayOfWeek(), Qt::Monday) << c.name;
        EXPECT_EQ(std::count_if(cells.begin(), cells.end(), [](const MonthCell &cell) { return cell.inMonth; }), c.inMonth) << c.name;
        EXPECT_EQ(page.cells()->count(), 42);
    }
    EXPECT_EQ(page.weekdays().front(), "Mon");
}

TEST_F(CalendarTest, MonthMovesKeepTheDayAsFarAsTheMonthAllows)
{
    struct Case {
        Date day;
        int months;
        QDate day2, month2;
    };
    const Case cases[] = {
        {at(2026, 1, 31, 15), 1, {2026, 2, 28}, {2026, 2, 1}},
        {at(2028, 2, 29, 9), 12, {2029, 2, 28}, {2029, 2, 1}},
        {at(2026, 3, 15), 1, {2026, 4, 15}, {2026, 4, 1}},
        {at(2026, 1, 31), -1, {2025, 12, 31}, {2025, 12, 1}},
    };
    for (const Case &c : cases) {
        showDay(c.day);
        page.moveMonth(c.months);
        const auto state = shellController->pageState()->calendarState();
        EXPECT_EQ(dayIn(state.day), c.day2) << c.day2.toString().toStdString();
        EXPECT_EQ(dayIn(state.month), c.month2);
        EXPECT_EQ(state.month, *startOf(c.month2, pageZone()));
    }
}

TEST_F(CalendarTest, DayMovesCarryTheMonthAlong)
{
    showDay(at(2026, 3, 1, 10, 15));
    page.moveDay(-1);
    auto state = shellController->pageState()->calendarState();
    EXPECT_EQ(dayIn(state.day), QDate(2026, 2, 28));
    EXPECT_EQ(state.month, state.day);
    EXPECT_EQ(page.monthKey(), "2026-02");
    page.moveDay(9); // over the start of daylight saving in New York: the same wall time
    state = shellController->pageState()->calendarState();
    EXPECT_EQ(state.day, at(2026, 3, 9, 10, 15));

    page.moveMonth(3);
    page.goToday();
    state = shellController->pageState()->calendarState();
    EXPECT_EQ(state.day, now);
    EXPECT_EQ(state.month, now);
}

TEST_F(CalendarTest, CellsCountShotsAndSheetsOfTheirDay)
{
    Shot overnight = shot("1", at(2026, 3, 10, 23), 120);
    Shot cancelled = shot("2", at(2026, 3, 12, 9));
    cancelled.cancelled = true;
    CallSheet entriesOnly = sheetOn(2026, 3, 16); // no call time; three entries on its day
    for (const char *start : {"08:00", "09:00", "10:00"})
        addEntry(entriesOnly, start);
    CallSheet called = sheetOn(2026, 3, 16);
    called.set("generalCall", "06:00");
    CallSheet longEntry = sheetOn(2026, 3, 20);
    addEntry(longEntry, "22:00", "240"); // into the 21st
    load({project("P", {overnight, cancelled}, {entriesOnly, called, longEntry}),
          project("Q", {shot("3", at(2026, 3, 16, 9))})});
    const auto cell = [&](int day) {
        for (const MonthCell &c : page.monthCells())
            if (c.date == QDate(2026, 3, day))
                return c;
        return MonthCell{};
    };
    EXPECT_EQ(cell(10).shots, 1);
    EXPECT_EQ(cell(11).shots, 1) << "the overnight shot marks both days";
    EXPECT_EQ(cell(12).shots, 0) << "a cancelled shot is no mark";
    EXPECT_EQ(cell(16).sheets, 2) << "each sheet once, however many entries";
    EXPECT_EQ(cell(16).shots, 1);
    EXPECT_EQ(cell(20).sheets, 1);
    EXPECT_EQ(cell(21).sheets, 1);
    EXPECT_EQ(cell(22).sheets + cell(22).shots, 0);

    page.setProjectFilter(QString::fromStdString(store->library().projects[1].id.text()));
    EXPECT_EQ(cell(16).shots, 1);
    EXPECT_EQ(cell(16).sheets, 0) << "the filter limits every count";
    EXPECT_EQ(cell(10).shots, 0);

    const QVariantMap row = page.cells()->get(int(QDate(2026, 2, 23).daysTo(QDate(2026, 3, 16))));
    EXPECT_EQ(row.value("accessibleName").toString(), "Mar 16, 2026 · 1 scheduled shots · 0 call sheets");
    store->preferences().setLanguage("zh");
    EXPECT_EQ(page.cells()->get(int(QDate(2026, 2, 23).daysTo(QDate(2026, 3, 16)))).value("accessibleName").toString(),
              "2026年3月16日 · 1 镜 · 0 份通告单");
}

TEST_F(CalendarTest, CellsKnowTheChosenDayTodayAndTheirMonth)
{
    showDay(at(2026, 3, 20, 12));
    const auto &cells = page.monthCells();
    const auto find = [&](QDate date) {
        return *std::find_if(cells.begin(), cells.end(), [&](const MonthCell &c) { return c.date == date; });
    };
    EXPECT_TRUE(find({2026, 3, 20}).selected);
    EXPECT_FALSE(find({2026, 3, 14}).selected);
    EXPECT_TRUE(find({2026, 3, 14}).today);
    EXPECT_FALSE(find({2026, 2, 28}).inMonth);
    EXPECT_EQ(page.monthTitle(), "March 2026");
    store->preferences().setLanguage("zh");
    EXPECT_EQ(page.monthTitle(), "2026年3月");
}

TEST_F(CalendarTest, TappingADayChoosesItAndFollowsItsMonth)
{
    showDay(at(2026, 3, 20, 12));
    page.pickDay(0); // 23 February, outside the month
    auto state = shellController->pageState()->calendarState();
    EXPECT_EQ(state.day, at(2026, 2, 23));
    EXPECT_EQ(page.monthKey(), "2026-02");
    EXPECT_EQ(state.mode, 0);

    page.setWidth(891);
    EXPECT_TRUE(page.compact());
    page.pickDay(10);
    state = shellController->pageState()->calendarState();
    EXPECT_EQ(state.mode, 1) << "a narrow page shows the chosen day alone";
    EXPECT_EQ(page.monthKey(), "2026-02");
    page.setWidth(892);
    EXPECT_FALSE(page.compact());
}

} // namespace halvo::cal::test
