// When the call sheet's locations are looked up, and how a result reaches the sheet: a real
// store, a fake lookup service whose calls the tests finish by hand.

#include "CallSheetLookupScheduler.h"
#include "CallSheetWorkspace.h"

#include "store/StoreFixture.h"
#include "callsheet/CallSheetModel.h"

#include <QTest>
#include <QTimeZone>

using namespace halvo;
using namespace halvo::pages::callsheet;
using Kind = LookupOutcome::Kind;
using namespace std::chrono_literals;

namespace {

struct FakeLookup final : LocationLookup {
    struct Record {
        std::string address;
        std::string day;
        bool english = false;
        Done done;
        bool destroyed = false;
    };
    struct Call final : LookupCall {
        std::shared_ptr<Record> record;
        void cancel() override
        {
            if (Done done = std::exchange(record->done, nullptr))
                done({Kind::cancelled, {}, {}});
        }
        ~Call() override { record->destroyed = true; }
    };
    std::vector<std::shared_ptr<Record>> calls;

    std::unique_ptr<LookupCall> fetch(const std::string &address, const CallSheet &sheet, bool english,
                                      Done done) override
    {
        calls.push_back(std::make_shared<Record>(Record{address, dateKey(sheet), english, std::move(done)}));
        auto call = std::make_unique<Call>();
        call->record = calls.back();
        return call;
    }
    // Reports an outcome, also for a call its owner already dropped (a late service).
    void finish(std::size_t index, LookupOutcome outcome)
    {
        if (Done done = std::exchange(calls.at(index)->done, nullptr))
            done(std::move(outcome));
    }
};

CallSheetLookupResult found(std::string weather = "Rain · 12–20 °C")
{
    return {"Alexanderplatz 1, 10178 Berlin",
            {{"weather", std::move(weather)}, {"sunrise", "05:42"}, {"sunset", "20:51"}},
            {{"hospital", "Charite"}, {"hospitalAddress", "Charite St 1"}, {"hospitalPhone", "+49 30 1"}},
            ""};
}

class LookupScheduling : public test::StoreTest {
protected:
    void SetUp() override
    {
        test::StoreTest::SetUp();
        build("data");
    }

    // A fresh store in its own folder with one sheet of three sites, and a fresh scheduler.
    void build(const QString &name)
    {
        scheduler.reset();
        workspace.reset();
        store.reset();
        lookup.calls.clear();
        store = open(name);
        store->preferences().setLanguage("en");
        project = store->addProject("P", "");
        CallSheet sheet = CallSheet::make(Date::fromUnixSeconds(0));
        sheet.timeZoneID = "Europe/Berlin";
        sheet.date = noonOf(QDate(2026, 5, 3));
        sheet.set("address", "Alexanderplatz 1 ");
        second = addSite(sheet);
        sheet.set(siteKey(sheet, second, "address"), "Unter den Linden 5");
        blank = addSite(sheet);
        sheet.set(siteKey(sheet, blank, "address"), " \n ");
        sheetID = sheet.id;
        primary = primarySiteID(sheet);
        store->updateProject(project, [&](Project &p) { p.setCallSheets({sheet}); });
        workspace = std::make_unique<CallSheetWorkspace>();
        workspace->setStore(store.get());
        workspace->setProjectId(QString::fromStdString(project.text()));
        workspace->setSheetId(QString::fromStdString(sheetID.text()));
        scheduler = std::make_unique<CallSheetLookupScheduler>(*workspace, lookup);
        scheduler->setPause(30ms);
        scheduler->setClock([] { return QDateTime(QDate(2026, 5, 1), QTime(9, 0), QTimeZone::utc()); });
    }

    static Date noonOf(QDate day)
    {
        return Date::fromUnixSeconds(double(QDateTime(day, QTime(12, 0), QTimeZone("Europe/Berlin")).toSecsSinceEpoch()));
    }
    const CallSheet &sheet() const { return *workspace->sheet(); }
    std::string field(const Uuid &site, const char *key) const { return sheet()[siteKey(sheet(), site, key)]; }
    void edit(const std::function<void(CallSheet &)> &change) { workspace->edit(change); }
    void setField(const Uuid &site, const char *key, const std::string &value)
    {
        edit([&](CallSheet &s) { s.set(siteKey(s, site, key), value); });
    }
    bool waitForCalls(std::size_t count) { return QTest::qWaitFor([&] { return lookup.calls.size() >= count; }, 5000); }
    // Lets more than one pause go by, to see that nothing starts.
    void idle() { QTest::qWait(150); }
    void appearAndWait()
    {
        scheduler->appear();
        ASSERT_TRUE(waitForCalls(2));
    }

    std::unique_ptr<HalvoStore> store;
    std::unique_ptr<CallSheetWorkspace> workspace;
    FakeLookup lookup;
    std::unique_ptr<CallSheetLookupScheduler> scheduler;
    Uuid project, sheetID, primary, second, blank;
};

} // namespace

TEST_F(LookupScheduling, EachAddressedSiteIsLookedUpOnceAfterThePause)
{
    scheduler->appear();
    EXPECT_TRUE(lookup.calls.empty()); // not before the pause
    ASSERT_TRUE(waitForCalls(2));
    idle();
    ASSERT_EQ(lookup.calls.size(), 2u); // the blank address is skipped
    EXPECT_EQ(lookup.calls[0]->address, "Alexanderplatz 1 ");
    EXPECT_EQ(lookup.calls[1]->address, "Unter den Linden 5");
    EXPECT_EQ(lookup.calls[0]->day, "2026-05-03");
    EXPECT_TRUE(lookup.calls[0]->english);
    EXPECT_TRUE(scheduler->busy(primary) && scheduler->busy(second) && !scheduler->busy(blank));
    EXPECT_EQ(scheduler->message(primary), LookupMessages::progress(true));

    scheduler->startLookup(primary); // running: nothing
    EXPECT_EQ(lookup.calls.size(), 2u);
    lookup.finish(0, {Kind::done, found(), {}});
    lookup.finish(1, {Kind::done, found(), {}});
    setField(primary, "notes", "other field");
    idle();
    EXPECT_EQ(lookup.calls.size(), 2u); // an unchanged context is not looked up again
    EXPECT_FALSE(scheduler->busy(primary));
}

TEST_F(LookupScheduling, ContextChangeCancelsAtOnceAndRestartsAfterThePause)
{
    appearAndWait();
    lookup.finish(1, {Kind::done, found(), {}}); // the second site is done; the primary still runs
    setField(second, "address", "Unter den Linden 6");
    EXPECT_TRUE(lookup.calls[0]->destroyed);
    EXPECT_FALSE(scheduler->busy(primary));
    EXPECT_EQ(scheduler->message(primary), std::nullopt); // no progress text left behind
    ASSERT_TRUE(waitForCalls(4));
    // The primary's key did not change, yet it is looked up again: it was running.
    EXPECT_EQ(lookup.calls[2]->address, "Alexanderplatz 1 ");
    EXPECT_EQ(lookup.calls[3]->address, "Unter den Linden 6");
    EXPECT_EQ(scheduler->message(primary), LookupMessages::progress(true));

    edit([&](CallSheet &s) { s.date = noonOf(QDate(2026, 5, 4)); });
    EXPECT_TRUE(lookup.calls[2]->destroyed && lookup.calls[3]->destroyed);
    ASSERT_TRUE(waitForCalls(6));
    EXPECT_EQ(lookup.calls[4]->day, "2026-05-04");

    lookup.finish(2, {Kind::failed, {}, "late failure of a replaced lookup"});
    EXPECT_EQ(scheduler->message(primary), LookupMessages::progress(true));
    EXPECT_TRUE(scheduler->busy(primary));

    scheduler->disappear();
    EXPECT_TRUE(lookup.calls[4]->destroyed && lookup.calls[5]->destroyed);
    EXPECT_FALSE(scheduler->busy(primary) || scheduler->busy(second));
}

TEST_F(LookupScheduling, FailureIsNotRetriedAutomaticallyTheButtonRetries)
{
    appearAndWait();
    lookup.finish(0, {Kind::failed, {}, LookupText::addressNotFound()});
    EXPECT_EQ(scheduler->message(primary), LookupMessages::failurePrefix(true) + LookupText::addressNotFound());
    setField(primary, "notes", "x");
    idle();
    EXPECT_EQ(lookup.calls.size(), 2u);
    scheduler->startLookup(primary);
    ASSERT_EQ(lookup.calls.size(), 3u);
    EXPECT_EQ(scheduler->message(primary), LookupMessages::progress(true));
}

TEST_F(LookupScheduling, NothingRunsWhenNotEditable)
{
    store->sharing().updateAccess({test::accessFor(project, "viewer")});
    scheduler->appear();
    idle();
    scheduler->startLookup(primary);
    EXPECT_TRUE(lookup.calls.empty());
}

TEST_F(LookupScheduling, OutcomesReachTheSheetWithoutOverwritingTypedValues)
{
    enum class Before { nothing, typeWeather, readOnly, chinese };
    struct Row {
        const char *name;
        Before before;
        LookupOutcome outcome;
        std::optional<std::string> message;
        std::string weather, sunrise, hospital, resolved;
    };
    const std::string outOfWindow = LookupText::outOfWindow(true);
    CallSheetLookupResult bare{"Alexanderplatz 1, 10178 Berlin", {}, {}, outOfWindow};
    const Row rows[] = {
        {"full success", Before::nothing, {Kind::done, found(), {}}, LookupMessages::completion(true),
         "Rain · 12–20 °C", "05:42", "Charite", "Alexanderplatz 1, 10178 Berlin"},
        {"typed weather stays", Before::typeWeather, {Kind::done, found(), {}}, LookupMessages::completion(true),
         "Sunny by hand", "05:42", "Charite", "Alexanderplatz 1, 10178 Berlin"},
        {"no weather, no hospital", Before::nothing, {Kind::done, bare, {}},
         LookupMessages::completion(true) + " " + outOfWindow + " " + LookupMessages::noHospital(true), "", "", "",
         "Alexanderplatz 1, 10178 Berlin"},
        {"failure", Before::nothing, {Kind::failed, {}, LookupText::mapTimedOut()},
         LookupMessages::failurePrefix(true) + LookupText::mapTimedOut(), "", "", "", ""},
        {"aborted reply", Before::nothing, {Kind::cancelled, {}, {}}, std::nullopt, "", "", "", ""},
        {"project turned read-only", Before::readOnly, {Kind::done, found(), {}}, std::nullopt, "", "", "", ""},
        {"Chinese", Before::chinese, {Kind::done, bare, {}},
         LookupMessages::completion(false) + " " + outOfWindow + " " + LookupMessages::noHospital(false), "", "", "",
         "Alexanderplatz 1, 10178 Berlin"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        build(QString::fromLatin1(row.name));
        appearAndWait();
        if (row.before == Before::typeWeather)
            setField(primary, "weather", "Sunny by hand");
        if (row.before == Before::readOnly)
            store->sharing().updateAccess({test::accessFor(project, "viewer")});
        if (row.before == Before::chinese)
            store->preferences().setLanguage("zh");
        lookup.finish(0, row.outcome);
        EXPECT_EQ(scheduler->message(primary), row.message);
        EXPECT_FALSE(scheduler->busy(primary));
        EXPECT_EQ(field(primary, "weather"), row.weather);
        EXPECT_EQ(field(primary, "sunrise"), row.sunrise);
        EXPECT_EQ(field(primary, "hospital"), row.hospital);
        EXPECT_EQ(field(primary, "resolvedAddress"), row.resolved);
        EXPECT_EQ(field(primary, "weatherSource").starts_with("Open-Meteo · 2026-05-03 · "), !row.sunrise.empty());
        EXPECT_EQ(field(primary, "hospitalSource").starts_with("OpenStreetMap · "), !row.hospital.empty());
        EXPECT_EQ(scheduler->message(second), LookupMessages::progress(true)); // made before the switch
    }
}

TEST_F(LookupScheduling, AnUntouchedAutomaticValueIsReplacedByTheNextLookup)
{
    appearAndWait();
    lookup.finish(0, {Kind::done, found(), {}});
    setField(primary, "sunrise", "06:00"); // typed over the automatic value
    scheduler->startLookup(primary);
    ASSERT_EQ(lookup.calls.size(), 3u);
    CallSheetLookupResult later = found("Snow · -0–3 °C");
    later.weather["sunrise"] = "05:40";
    lookup.finish(2, {Kind::done, later, {}});
    EXPECT_EQ(field(primary, "weather"), "Snow · -0–3 °C");
    EXPECT_EQ(field(primary, "sunrise"), "06:00");
}

TEST_F(LookupScheduling, ClearingTheAddressLeavesNoProgressText)
{
    appearAndWait();
    setField(primary, "address", "");
    idle();
    EXPECT_EQ(scheduler->message(primary), std::nullopt);
    EXPECT_FALSE(scheduler->busy(primary));
    EXPECT_EQ(lookup.calls.size(), 3u); // only the second site again, which was running too
    EXPECT_EQ(lookup.calls[2]->address, "Unter den Linden 5");
}
