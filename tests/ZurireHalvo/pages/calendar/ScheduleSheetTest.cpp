#include "CalendarFixture.h"

namespace halvo::cal::test {

namespace {

class ScheduleSheetTest : public CalendarTest {
protected:
    void SetUp() override
    {
        CalendarTest::SetUp();
        sheet.setNow([this] { return clock; });
        sheet.setStore(store.get());
    }
    void open(const std::optional<Uuid> &shotID, Date day, const std::optional<Uuid> &projectID = {})
    {
        sheet.setRequest({{"id", "request"},
                          {"shotID", shotID ? QString::fromStdString(shotID->text()) : QString()},
                          {"date", day.toDateTime()},
                          {"projectID", projectID ? QString::fromStdString(projectID->text()) : QString()}});
    }
    const Shot &stored(int index) const { return store->library().projects[0].acts[0].shots[std::size_t(index)]; }
    QString idOf(int index) const { return QString::fromStdString(stored(index).id.text()); }

    Date clock = at(2026, 3, 14, 16, 20);
    ScheduleSheetModel sheet;
};

} // namespace

TEST_F(ScheduleSheetTest, DurationsAreWholeMinutesFromOneToAWeek)
{
    load({project("P", {shot("1", std::nullopt)})});
    open(std::nullopt, now);
    struct Case {
        const char *typed;
        std::optional<std::int64_t> minutes;
        bool valid;
    };
    const Case cases[] = {
        {" 45 ", 45, true}, {"+45", 45, true}, {"\n45\t", 45, true}, {"45.5", std::nullopt, false},
        {"4 5", std::nullopt, false}, {"", std::nullopt, false}, {"1", 1, true}, {"10080", 10080, true},
        {"10081", 10081, false}, {"0", 0, false}, {"-5", -5, false}, {"+", std::nullopt, false},
        {"9223372036854775808", std::nullopt, false}, {"-9223372036854775808", INT64_MIN, false},
        {"\xEF\xBC\x94\xEF\xBC\x95", std::nullopt, false}, // full-width digits
    };
    for (const Case &c : cases) {
        sheet.setDurationText(QString::fromUtf8(c.typed));
        EXPECT_EQ(sheet.duration(), c.minutes) << c.typed;
        EXPECT_EQ(sheet.valid(), c.valid) << c.typed;
        EXPECT_EQ(sheet.statusWarning(), !c.valid) << c.typed;
        EXPECT_EQ(sheet.stepperValue(), c.valid ? int(*c.minutes) : 30) << c.typed;
    }
    EXPECT_EQ(sheet.statusText(), "Use a duration between 1 and 10080 minutes.");
    sheet.step(1);
    EXPECT_EQ(sheet.durationText(), "31") << "stepping writes a valid number";
    sheet.setDurationText("10080");
    sheet.step(1);
    EXPECT_EQ(sheet.durationText(), "10080");
}

TEST_F(ScheduleSheetTest, OpeningChoosesAShotAndLoadsItsTime)
{
    Shot scheduled = shot("1", at(2026, 3, 10, 14, 37).adding(45), 50);
    Shot free = shot("2", std::nullopt, 40);
    Shot cancelled = shot("0", std::nullopt);
    cancelled.cancelled = true;
    load({project("P", {cancelled, scheduled, free}), project("Q", {shot("9", std::nullopt, 20)})});
    const Uuid q = store->library().projects[1].id;

    open(std::nullopt, at(2026, 3, 17)); // three days after the clock's day
    EXPECT_EQ(sheet.selected(), idOf(2)) << "the first unscheduled, not cancelled shot";
    EXPECT_EQ(Date::fromDateTime(sheet.date()), at(2026, 3, 17, 16, 20));
    EXPECT_EQ(sheet.durationText(), "40");
    EXPECT_FALSE(sheet.alreadyScheduled());

    open(std::nullopt, at(2026, 3, 17), q);
    EXPECT_EQ(sheet.shotOptions().size(), 1);
    EXPECT_EQ(sheet.shotOptions()[0].toMap().value("title").toString(), "Q / Act Q / 9 Shot 9");

    sheet.setSelected(idOf(1)); // a scheduled shot outside the project limit: not offered
    EXPECT_FALSE(sheet.valid());
    EXPECT_EQ(sheet.conflictCount(), 0);

    open(std::nullopt, at(2026, 3, 17));
    sheet.setDurationText("12");
    sheet.setSelected(idOf(1));
    EXPECT_EQ(Date::fromDateTime(sheet.date()), at(2026, 3, 10, 14, 37)) << "to the minute";
    EXPECT_EQ(sheet.durationText(), "50") << "choosing a shot replaces what was typed";
    EXPECT_TRUE(sheet.alreadyScheduled());

    open(stored(1).id, at(2026, 3, 17));
    EXPECT_FALSE(sheet.alreadyScheduled()) << "editing a schedule shows no note";
    ASSERT_TRUE(sheet.save());
    EXPECT_EQ(stored(1).scheduledAt, at(2026, 3, 10, 14, 37));
    EXPECT_EQ(stored(1).durationMinutes, 50);
}

TEST_F(ScheduleSheetTest, AllScheduledOrNothingOffered)
{
    load({project("P", {shot("1", at(2026, 3, 14, 9)), shot("2", at(2026, 3, 14, 10))})});
    open(std::nullopt, now);
    EXPECT_EQ(sheet.selected(), idOf(0));
    load({});
    open(std::nullopt, now);
    EXPECT_EQ(sheet.selected(), "");
    EXPECT_EQ(sheet.durationText(), "30");
    EXPECT_FALSE(sheet.valid());
    EXPECT_FALSE(sheet.save());
}

// At 02:30 on the day clocks go forward in New York the start moves on to 03:30.
TEST_F(ScheduleSheetTest, AStartInADaylightSavingGapMovesForward)
{
    clock = at(2026, 3, 1, 2, 30);
    load({project("P", {shot("1", std::nullopt)})});
    open(std::nullopt, at(2026, 3, 8, 12));
    const bool newYork = std::string(testZone()) == "America/New_York";
    const QDateTime start = sheet.date().toTimeZone(pageZone());
    EXPECT_EQ(start.time(), newYork ? QTime(3, 30) : QTime(2, 30));
    EXPECT_EQ(start.date(), QDate(2026, 3, 8));
}

TEST_F(ScheduleSheetTest, ConflictsAreTheOverlappedShotsOfTheWholeLibrary)
{
    std::vector<Shot> others;
    for (int i = 0; i < 5; ++i)
        others.push_back(shot("O" + std::to_string(i), at(2026, 3, 14, 9, 10 * i), 15));
    Shot touching = shot("T", at(2026, 3, 14, 8), 60); // ends at 09:00
    Shot cancelled = shot("C", at(2026, 3, 14, 9), 60);
    cancelled.cancelled = true;
    Shot mine = shot("M", at(2026, 3, 14, 9), 60);
    load({project("P", {mine}), project("Q", others), project("R", {touching, cancelled})});
    open(mine.id, now, store->library().projects[0].id);
    EXPECT_EQ(sheet.conflictCount(), 5) << "other projects count, its own stored time never";
    EXPECT_EQ(sheet.conflictTitle(), "Overlaps 5 scheduled shots");
    EXPECT_EQ(sheet.conflictLines(), QStringList({QString::fromUtf8("Q / O0 · Shot O0"), QString::fromUtf8("Q / O1 · Shot O1"),
                                                  QString::fromUtf8("Q / O2 · Shot O2")}));
    sheet.setDate(at(2026, 3, 14, 9, 55).toDateTime());
    sheet.setDurationText("5");
    EXPECT_EQ(sheet.conflictCount(), 0) << "starting at O4's end";
    sheet.setDate(at(2026, 3, 14, 8, 55).toDateTime());
    EXPECT_EQ(sheet.conflictCount(), 1) << "inside T, touching O0";
    sheet.setDate(at(2026, 3, 14, 9, 46).toDateTime());
    sheet.setDurationText("6");
    EXPECT_EQ(sheet.conflictCount(), 1);
    EXPECT_EQ(sheet.conflictTitle(), "Overlaps 1 scheduled shots");
    store->preferences().setLanguage("zh");
    EXPECT_EQ(sheet.conflictTitle(), QString::fromUtf8("与 1 个镜头时间重叠"));
    sheet.setDurationText("0");
    EXPECT_EQ(sheet.conflictCount(), 0) << "no conflicts for an invalid duration";
}

TEST_F(ScheduleSheetTest, SavingIsOneUndoStepAndCancellingNone)
{
    load({project("P", {shot("1", std::nullopt, 30)})});
    store->checkpoint();
    open(std::nullopt, at(2026, 3, 20));
    EXPECT_FALSE(store->undoHistory().canUndo()) << "opening and cancelling change nothing";
    sheet.setDate(at(2026, 3, 20, 14, 37).adding(45.5).toDateTime());
    sheet.setDurationText("90");
    EXPECT_EQ(sheet.statusText(), "Planned end: Mar 20, 4:07 PM");
    ASSERT_TRUE(sheet.save());
    EXPECT_EQ(stored(0).scheduledAt, at(2026, 3, 20, 14, 37));
    EXPECT_EQ(stored(0).durationMinutes, 90);
    store->undo();
    EXPECT_FALSE(stored(0).scheduledAt);
    EXPECT_EQ(stored(0).durationMinutes, 30);
    EXPECT_FALSE(store->undoHistory().canUndo());
}

} // namespace halvo::cal::test
