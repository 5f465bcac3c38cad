// The locations tab's rules without a window: cards, numbering, inputs and their keys, the
// lookup row, the map link and the add and remove actions.

#include "CallSheetFixture.h"

#include "CallSheetLocations.h"
#include "CallSheetLookupScheduler.h"
#include "CallSheetLookups.h"
#include "CallSheetWorkspace.h"

#include <QDesktopServices>

using namespace halvo;
using namespace halvo::pages::callsheet;

namespace {

// A lookup service that never answers: lookups stay running.
struct SilentLookup final : LocationLookup {
    struct Call final : LookupCall {
        void cancel() override {}
    };
    int calls = 0;
    std::unique_ptr<LookupCall> fetch(const std::string &, const CallSheet &, bool, Done) override
    {
        ++calls;
        return std::make_unique<Call>();
    }
};

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url); }
};

class LocationsTab : public test::CallSheetStoreTest {
protected:
    void SetUp() override
    {
        test::CallSheetStoreTest::SetUp();
        CallSheetLookups::useService(&lookup);
        LookupConfiguration config;
        config.mapLinkTemplate = QStringLiteral("https://maps.example.org/?q={query}");
        CallSheetLookups::useConfiguration(config);
        store->preferences().setLanguage("en");
        sheetID = addSheet(test::sheetOn(test::at(2026, 5, 3, 12, 0)));
        workspace.setStore(store.get());
        workspace.setProjectId(test::qs(projectID));
        workspace.setSheetId(test::qs(sheetID));
        lookups.setActive(false); // lookups only by hand here
        lookups.setWorkspace(&workspace);
        tab.setWorkspace(&workspace);
        tab.setLookups(&lookups);
    }
    void TearDown() override { CallSheetLookups::useService(nullptr); }

    QVariantMap card(int index) const { return tab.sites()->at(index); }
    QString id(int index) const { return card(index).value("id").toString(); }
    void add()
    {
        clock += 1.0; // past the double-click interval
        tab.addLocation();
    }

    SilentLookup lookup;
    Uuid sheetID;
    CallSheetWorkspace workspace;
    CallSheetLookups lookups;
    CallSheetLocations tab;
};

} // namespace

TEST_F(LocationsTab, CardsAreNumberedAndOnlyAddedOnesRemovable)
{
    ASSERT_EQ(tab.sites()->count(), 1);
    EXPECT_EQ(card(0).value("title"), "Location 1");
    EXPECT_TRUE(card(0).value("primary").toBool());
    add();
    tab.addLocation(); // the same click again within the interval: refused
    add();
    ASSERT_EQ(tab.sites()->count(), 3);
    EXPECT_EQ(card(2).value("title"), "Location 3");
    EXPECT_FALSE(card(1).value("primary").toBool());
    store->preferences().setLanguage("zh");
    EXPECT_EQ(card(1).value("title"), QString::fromUtf8("地点 2"));

    tab.removeLocation(id(1));
    EXPECT_TRUE(workspace.removalPending()); // the workspace asks first
    workspace.confirmRemoval();
    EXPECT_EQ(tab.sites()->count(), 2);
}

TEST_F(LocationsTab, InputsEditThePrimaryKeysOrTheSiteKeys)
{
    add();
    const QVariantList primary = tab.inputs(id(0), "main");
    const QVariantList added = tab.inputs(id(1), "main");
    const QString prefix = "site." + id(1) + ".";
    EXPECT_EQ(primary[0].toMap().value("key"), "location");
    EXPECT_EQ(primary[0].toMap().value("identity"), "call-field-location");
    EXPECT_EQ(primary[1].toMap().value("title"), "Shoot address, including city");
    EXPECT_EQ(added[0].toMap().value("key"), prefix + "name");
    EXPECT_EQ(added[1].toMap().value("kind"), "address");
    const QVariantList details = tab.inputs(id(1), "details");
    ASSERT_EQ(details.size(), 5);
    EXPECT_EQ(details[3].toMap().value("key"), prefix + "hospitalAddress");
    EXPECT_EQ(details[3].toMap().value("kind"), "address");
    EXPECT_EQ(details[4].toMap().value("kind"), "phone");
    EXPECT_EQ(tab.inputs(id(0), "weather")[1].toMap().value("title"), "Separate temperature box");
}

TEST_F(LocationsTab, LookupRowAndMapLinkFollowTheAddress)
{
    struct Row {
        const char *name;
        const char *address;
        bool readOnly;
        bool syncEnabled, mapShown;
        const char *link;
    };
    const Row rows[] = {
        {"no address", "", false, false, false, ""},
        {"only spaces", "   ", false, false, true, "https://maps.example.org/?q=%20%20%20"},
        {"address", "Rue A & B+C, 北京", false, true, true,
         "https://maps.example.org/?q=Rue%20A%20%26%20B%2BC,%20%E5%8C%97%E4%BA%AC"},
        {"read-only project", "Main St 1", true, false, true, "https://maps.example.org/?q=Main%20St%201"},
    };
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler("https", &recorder, "open");
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        store->sharing().updateAccess({});
        workspace.setField("address", QString::fromUtf8(row.address));
        if (row.readOnly)
            makeReadOnly();
        EXPECT_EQ(card(0).value("syncEnabled").toBool(), row.syncEnabled);
        EXPECT_EQ(card(0).value("mapShown").toBool(), row.mapShown);
        recorder.opened.clear();
        tab.openMap(id(0));
        EXPECT_EQ(recorder.opened.value(0).toString(QUrl::FullyEncoded), QLatin1String(row.link));
    }
    QDesktopServices::unsetUrlHandler("https");
}

TEST_F(LocationsTab, RunningLookupShowsItsStateAndTheSheetsLines)
{
    workspace.setField("address", "Main St 1");
    tab.startLookup(id(0));
    EXPECT_EQ(lookup.calls, 1);
    EXPECT_TRUE(card(0).value("busy").toBool());
    EXPECT_EQ(card(0).value("syncLabel"), QString::fromUtf8("Looking up…"));
    EXPECT_FALSE(card(0).value("syncEnabled").toBool());
    EXPECT_EQ(card(0).value("message"), QString::fromStdString(LookupMessages::progress(true)));
    tab.startLookup(id(0));
    EXPECT_EQ(lookup.calls, 1);

    workspace.setField("resolvedAddress", "Main Street 1, Springfield");
    workspace.setField("weatherSource", "Open-Meteo · 2026-05-03 · now");
    EXPECT_EQ(card(0).value("resolvedLine"), "Map result: Main Street 1, Springfield");
    EXPECT_EQ(card(0).value("weatherSource"), QString::fromUtf8("Open-Meteo · 2026-05-03 · now"));
    EXPECT_EQ(card(0).value("syncIdentity"), "call-sync-" + id(0));
}

TEST_F(LocationsTab, ExpandedCardsLiveWithTheWorkspaceNotTheTab)
{
    add();
    tab.setExpanded(id(1), true);
    CallSheetLocations again;
    again.setWorkspace(&workspace);
    again.setLookups(&lookups);
    EXPECT_FALSE(again.sites()->at(0).value("expanded").toBool());
    EXPECT_TRUE(again.sites()->at(1).value("expanded").toBool());
}

#include "LocationsTabTest.moc"
