#include "CalendarVerification.h"
#include "DomainFailure.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>

using halvo::Date;
using halvo::DayInterval;
using halvo::Shot;
using halvo::verify::CalendarVerification;
using halvo::verify::DomainFailure;
using halvo::verify::ScheduleRules;
namespace Calendar = halvo::Calendar;

namespace {

struct Outcome {
    std::string output;
    std::string failure; // empty when every rule held
    std::string domain;
    int code = 0;
};

Outcome runWith(const ScheduleRules &rules, const QByteArray &zone = "America/New_York")
{
    Outcome outcome;
    testing::internal::CaptureStdout();
    try {
        CalendarVerification::run(rules, zone);
    } catch (const DomainFailure &failure) {
        outcome.failure = failure.text();
        outcome.domain = failure.domain();
        outcome.code = failure.code();
    }
    outcome.output = testing::internal::GetCapturedStdout();
    return outcome;
}

// The machine's own zone for one test, set back afterwards.
class MachineZone {
public:
    explicit MachineZone(const char *zone) : m_before(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~MachineZone()
    {
        if (m_had)
            qputenv("TZ", m_before);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_before;
    bool m_had;
};

// A day that never lasts longer than 24 hours: right on ordinary and spring days, an hour short
// on the autumn one.
std::optional<DayInterval> cappedDay(Date instant, const QTimeZone &zone)
{
    std::optional<DayInterval> day = Calendar::dayInterval(instant, zone);
    if (day && day->end.seconds - day->start.seconds > 86'400)
        day->end = day->start.adding(86'400);
    return day;
}

// Whether the shot's span meets the day given by dayOf, with the given rule for its ends.
using Meets = std::function<bool(double start, double end, const DayInterval &day)>;
ScheduleRules occursBy(const Meets &meets,
                       const std::function<std::optional<DayInterval>(Date, const QTimeZone &)> &dayOf =
                           Calendar::dayInterval)
{
    ScheduleRules rules;
    rules.occurs = [meets, dayOf](const Shot &shot, Date day, const QTimeZone &zone) {
        const auto interval = dayOf(day, zone);
        return shot.scheduledAt && interval && meets(shot.scheduledAt->seconds, shot.scheduledEnd()->seconds, *interval);
    };
    return rules;
}

ScheduleRules overlapsBy(const std::function<bool(const Shot &, const Shot &)> &overlaps)
{
    ScheduleRules rules;
    rules.overlaps = overlaps;
    return rules;
}

double startOf(const Shot &shot) { return shot.scheduledAt->seconds; }
double endOf(const Shot &shot) { return shot.scheduledEnd()->seconds; }

} // namespace

// The program's own rules hold in the fixture zone whatever zone the machine runs in, and the run
// prints nothing.
TEST(CalendarVerification, ProgramRulesHoldInEveryMachineZone)
{
    for (const char *zone : {"UTC", "Asia/Shanghai", "America/New_York", "Australia/Lord_Howe", "Pacific/Kiritimati"}) {
        SCOPED_TRACE(zone);
        const MachineZone machine(zone);
        testing::internal::CaptureStdout();
        EXPECT_NO_THROW(CalendarVerification::run());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }
}

// Each wrong answer a schedule rule could give is reported by the first rule it breaks.
TEST(CalendarVerification, BrokenRuleIsReportedByItsText)
{
    struct Case {
        const char *fault;
        ScheduleRules rules;
        const char *failure;
    };
    const Case cases[] = {
        {"a shoot is only on the day it starts",
         occursBy([](double start, double, const DayInterval &d) { return start >= d.start.seconds && start < d.end.seconds; }),
         "An overnight shoot must appear on its second day"},
        {"a span's end counts as inside the day",
         occursBy([](double start, double end, const DayInterval &d) { return start < d.end.seconds && end >= d.start.seconds; }),
         "An exact midnight ending must not mark the next day"},
        {"a day's start counts as inside the previous day",
         occursBy([](double start, double end, const DayInterval &d) { return start <= d.end.seconds && end > d.start.seconds; }),
         "A midnight start must not mark the preceding day"},
        {"every day lasts 24 hours from its midnight",
         occursBy([](double start, double end, const DayInterval &d) { return start < d.start.seconds + 86'400 && end > d.start.seconds; }),
         "Spring DST must not include a shoot after the true day boundary"},
        {"no day is longer than 24 hours",
         [] {
             ScheduleRules rules = occursBy([](double start, double end, const DayInterval &d) {
                 return start < d.end.seconds && end > d.start.seconds;
             }, cappedDay);
             return rules;
         }(),
         "Autumn DST must retain shoots in the day's 25th hour"},
        {"the autumn day is measured as 24 hours",
         [] {
             ScheduleRules rules;
             rules.dayInterval = cappedDay;
             return rules;
         }(),
         "Autumn fixture must be a 25-hour calendar day"},
        {"the spring day is measured as 24 hours",
         [] {
             ScheduleRules rules;
             rules.dayInterval = [](Date instant, const QTimeZone &zone) {
                 auto day = Calendar::dayInterval(instant, zone);
                 if (day)
                     day->end = day->start.adding(86'400);
                 return day;
             };
             return rules;
         }(),
         "Spring fixture must be a 23-hour calendar day"},
        {"touching spans conflict",
         overlapsBy([](const Shot &a, const Shot &b) {
             return a.id != b.id && startOf(a) <= endOf(b) && startOf(b) <= endOf(a);
         }),
         "Adjacent shoots must not conflict"},
        {"only a shot that starts during the other conflicts",
         overlapsBy([](const Shot &a, const Shot &b) {
             return a.id != b.id && startOf(a) <= startOf(b) && startOf(b) < endOf(a);
         }),
         "Overlap must be symmetric for overnight shoots"},
        {"a shot conflicts with itself",
         overlapsBy([](const Shot &a, const Shot &b) { return startOf(a) < endOf(b) && startOf(b) < endOf(a); }),
         "A shot must not conflict with itself"},
        {"an unscheduled shot counts as starting with the other",
         overlapsBy([](const Shot &a, const Shot &b) {
             const Date from = a.scheduledAt.value_or(b.scheduledAt.value_or(Date{}));
             Shot filled = a;
             filled.scheduledAt = from;
             return a.id != b.id && b.scheduledAt && startOf(filled) < endOf(b) && startOf(b) < endOf(filled);
         }),
         "Unscheduled shots must not produce conflicts"},
        {"the minute is rounded to the nearest",
         [] {
             ScheduleRules rules;
             rules.minute = [](Date instant, const QTimeZone &zone) {
                 return *Calendar::minuteStart(instant.adding(30), zone);
             };
             return rules;
         }(),
         "Minute normalization must remove hidden seconds without changing the displayed minute"},
        {"an instant already on its minute goes back one",
         [] {
             ScheduleRules rules;
             rules.minute = [](Date instant, const QTimeZone &zone) {
                 const Date start = *Calendar::minuteStart(instant, zone);
                 return start == instant ? instant.adding(-60) : start;
             };
             return rules;
         }(),
         "Minute normalization must be idempotent"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        const Outcome outcome = runWith(c.rules);
        EXPECT_EQ(outcome.failure, c.failure);
        EXPECT_EQ(outcome.domain, "CalendarVerification");
        EXPECT_EQ(outcome.code, 2);
        EXPECT_EQ(outcome.output, "");
    }
}

// The fixture zone decides: a zone without daylight saving breaks the first daylight-saving rule,
// and a zone the machine does not know cannot build the fixture at all.
TEST(CalendarVerification, FixtureZoneIsRequired)
{
    const Outcome utc = runWith(ScheduleRules{}, "UTC");
    EXPECT_EQ(utc.failure, "Spring fixture must be a 23-hour calendar day");
    EXPECT_EQ(utc.code, 2);

    const Outcome unknown = runWith(ScheduleRules{}, "Nowhere/Atlantis");
    EXPECT_EQ(unknown.failure, "Unable to construct fixture date");
    EXPECT_EQ(unknown.domain, "CalendarVerification");
    EXPECT_EQ(unknown.code, 1);
}
