#include "TestLibrary.h"
#include "TestWindow.h"

#include "shell/Route.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// Pictures of the project page's call-sheet section to be looked at, not checked: 0, 1 and 12
// sheets, light and dark, Chinese and English, wide and at the window's minimum size. Saved in
// HALVO_SHELL_GRAB_DIR by `tst_app_call_sheet_grabs`, which CTest does not run.
TEST(CallSheetGrabs, SectionStates)
{
    for (const int count : {0, 1, 12}) {
        QTemporaryDir folder;
        halvo::test::ShotLibrary fixture("Harbour Lights");
        halvo::Project &project = fixture.library.projects[0];
        std::vector<halvo::CallSheet> sheets;
        for (int i = 0; i < count; ++i) {
            halvo::CallSheet sheet = halvo::CallSheet::make(halvo::Date::fromUnixSeconds(1772355600 + i * 86400));
            sheet.timeZoneID = "UTC";
            sheet.set("version", i % 3 == 0 ? "Draft" : "Revision " + std::to_string(i));
            if (i % 2 == 0)
                sheet.set("generalCall", "07:30");
            if (i % 4 != 3)
                sheet.set("location", i == 1 ? "North pier, behind the old lighthouse keeper's cottage at the far end of the harbour wall" : "North pier");
            sheets.push_back(sheet);
        }
        project.setCallSheets(sheets);
        halvo::test::writeLibrary(folder.path(), fixture.library);
        halvo::test::TestWindow w(folder.path());
        ASSERT_TRUE(w.firstFrame());
        w.shell()->go(halvo::shell::Route::project(fixture.project).key());
        w.shell()->pageMemory()->setPageChoice(QStringLiteral("project-section"), 2);
        w.shell()->go(QStringLiteral("library"));
        w.shell()->go(halvo::shell::Route::project(fixture.project).key());
        for (const char *language : {"zh", "en"})
            for (const char *appearance : {"light", "dark"})
                for (const QSize size : {QSize(1600, 1000), QSize(1000, 680)}) {
                    w.store().preferences().setLanguage(language);
                    w.store().preferences().setAppearance(appearance);
                    w.window->resize(size);
                    QTest::qWait(400);
                    const QString name = QStringLiteral("call-sheets-%1-%2-%3-%4").arg(count).arg(
                        QLatin1String(language), QLatin1String(appearance)).arg(size.width());
                    w.grab(name);
                    // The deletion question of the first sheet.
                    if (count == 1) {
                        const QString id = QString::fromStdString(sheets[0].id.text());
                        QMetaObject::invokeMethod(w.find(QStringLiteral("call-sheet-delete-") + id), "clicked");
                        QTest::qWait(400);
                        w.grab(name + QStringLiteral("-delete"));
                        if (QObject *alert = w.window->findChild<QObject *>(QStringLiteral("call-sheet-delete-confirm")))
                            QMetaObject::invokeMethod(alert, "reject");
                        QTest::qWait(300);
                    }
                    // The end of a long list, scrolled as far as it goes.
                    if (QQuickItem *scroll = w.find(QStringLiteral("project-section-2")); scroll && count > 1) {
                        QQuickItem *flick = scroll;
                        while (flick && !flick->inherits("QQuickFlickable"))
                            flick = flick->parentItem();
                        if (flick) {
                            flick->setProperty("contentY", flick->property("contentHeight").toReal() - flick->height());
                            w.grab(name + QStringLiteral("-end"));
                            flick->setProperty("contentY", 0);
                        }
                    }
                }
    }
}
