// The locations tab inside the call sheet editor window: its lookups belong to the workspace,
// so they go on while another tab is shown and stop when the window closes.

#include "CallSheetEditors.h"
#include "CallSheetLookups.h"
#include "CallSheetWorkspace.h"
#include "LookupFakeServer.h"
#include "TestWindow.h"

#include "callsheet/CallSheetModel.h"
#include "platform/OpenLocationLookup.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::pages::callsheet;
using namespace std::chrono_literals;

namespace {

class LocationsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        server.handler = [this](const test::LookupRequest &request) -> test::LookupFakeServer::Answer {
            if (hold)
                return {200, {}, true};
            if (request.path == QLatin1String("/v1/forecast"))
                return {200, test::forecastJson(day, "61", "12.4", "19.6", "null", "null")};
            if (request.item(QStringLiteral("q")) == QLatin1String("hospital"))
                return {200, "[]"};
            return {200, test::placesJson({test::placeJson(52.52, 13.405, "Alexanderplatz 1, Berlin")})};
        };
        LookupConfiguration config;
        config.geocoderURL = config.forecastURL = server.url();
        lookup = std::make_unique<OpenLocationLookup>(config, LookupTiming{0ms, 10s, 10s});
        CallSheetLookups::useService(lookup.get());

        tw = std::make_unique<test::TestWindow>(dir.filePath("data"));
        ASSERT_TRUE(tw->firstFrame());
        tw->store().preferences().setLanguage("en");
        projectID = tw->store().addProject("Harbour Lights", "Mira");
        QQmlComponent component(&tw->engine);
        component.setData("import QtQuick\nimport Halvo.Pages\nCallSheetList { width: 600 }", QUrl("qrc:/list.qml"));
        list.reset(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(list) << component.errorString().toStdString();
        list->setParentItem(tw->window->contentItem());
        list->setProperty("projectId", QString::fromStdString(projectID.text()));
        editors = tw->engine.singletonInstance<CallSheetEditors *>(qmlTypeId("Halvo.Pages", 1, 0, "CallSheetEditors"));
        ASSERT_TRUE(editors);
        tw->settle();
    }
    void TearDown() override
    {
        list.reset();
        tw.reset();
        CallSheetLookups::useService(nullptr);
    }

    CallSheet sheet() const { return tw->store().project(projectID)->callSheets().at(0); }
    QQuickWindow *editor() const { return editors->window(QString::fromStdString(sheet().id.text())); }
    QQuickItem *find(const QString &name) const { return test::TestWindow::search(editor()->contentItem(), name); }
    void press(QQuickWindow *window, const QString &name)
    {
        QQuickItem *item = test::TestWindow::search(window->contentItem(), name);
        ASSERT_TRUE(item) << name.toStdString();
        QMetaObject::invokeMethod(item, "clicked");
        tw->settle();
    }
    void typeInto(const QString &name, const QString &text)
    {
        QQuickItem *field = find(name);
        ASSERT_TRUE(field) << name.toStdString();
        editor()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor()));
        field->forceActiveFocus();
        for (QChar c : text)
            QTest::keyClick(editor(), c.toLatin1());
        tw->settle();
    }

    QTemporaryDir dir;
    test::LookupFakeServer server;
    QByteArray day;
    bool hold = false;
    std::unique_ptr<OpenLocationLookup> lookup;
    std::unique_ptr<test::TestWindow> tw;
    std::unique_ptr<QQuickItem> list;
    CallSheetEditors *editors = nullptr;
    Uuid projectID;
};

} // namespace

TEST_F(LocationsWindowTest, LookupsGoOnBehindOtherTabsAndStopWithTheWindow)
{
    press(tw->window, "call-sheet-new");
    ASSERT_TRUE(editor());
    day = QByteArray::fromStdString(dateKey(sheet()));
    press(editor(), "workspace-tab-1");
    typeInto("call-field-address", "Alexanderplatz 1");
    press(editor(), "workspace-tab-0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet()["weather"].empty(); }, 15000));
    EXPECT_EQ(sheet()["weather"], "Rain \u00B7 12\u201320 \u00B0C");
    EXPECT_EQ(sheet()["resolvedAddress"], "Alexanderplatz 1, Berlin");

    press(editor(), "workspace-tab-1");
    QQuickItem *status = find("call-lookup-status");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->property("text").toString(),
              "Lookup complete; manual entries were kept. No nearby hospital found; enter one manually.");

    hold = true;
    const std::size_t asked = server.requests.size();
    press(editor(), "call-sync-" + QString::fromStdString(primarySiteID(sheet()).text()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() > asked; }, 5000));
    press(editor(), "call-editor-done");
    QTest::qWait(50);
    EXPECT_FALSE(editor() && editor()->isVisible());
    EXPECT_FALSE(tw->store().hasUnsavedChanges());
}

// Reopening a sheet looks its places up again; answers that change no value write nothing, so
// the library is neither edited nor saved again.
TEST_F(LocationsWindowTest, ReopeningWritesNothingWhenTheLookupsChangeNoValue)
{
    press(tw->window, "call-sheet-new");
    ASSERT_TRUE(editor());
    const QString id = QString::fromStdString(sheet().id.text());
    day = QByteArray::fromStdString(dateKey(sheet()));
    press(editor(), "workspace-tab-1");
    typeInto("call-field-address", "Alexanderplatz 1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet()["resolvedAddress"].empty(); }, 15000));
    QTest::qWait(200);
    press(editor(), "call-editor-done");
    ASSERT_TRUE(tw->store().flush());
    const auto savedAt = tw->store().saving().savedAt();
    const auto fields = sheet().fields;
    QTest::qWait(1100); // a later stamp would differ

    const std::size_t asked = server.requests.size();
    press(tw->window, "call-sheet-edit-" + id);
    ASSERT_TRUE(editor() && editor()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() > asked; }, 5000)) << "looked up again";
    QTest::qWait(500);
    tw->settle();
    EXPECT_FALSE(tw->store().hasUnsavedChanges());
    EXPECT_EQ(sheet().fields, fields);
    press(editor(), "call-editor-done");
    EXPECT_EQ(tw->store().saving().savedAt(), savedAt);
}
