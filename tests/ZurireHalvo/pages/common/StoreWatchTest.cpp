#include "PageFixture.h"

#include "CalendarPageModel.h"
#include "CallSheetListModel.h"
#include "CallSheetSync.h"
#include "CallSheetWorkspace.h"
#include "RelatedFilesModel.h"
#include "ScheduleSheetModel.h"
#include "ScriptWorkspaceModel.h"
#include "SettingsPageModel.h"
#include "SharingPageModel.h"
#include "ShotPageModel.h"
#include "SyncReviewModel.h"

#include <QCoreApplication>
#include <QMetaMethod>

#include <functional>

namespace halvo::test {
namespace {

// Every signal `model` sends, counted together.
class AllSignals {
public:
    explicit AllSignals(QObject &model)
    {
        const QMetaObject &type = *model.metaObject();
        for (int i = QObject::staticMetaObject.methodCount(); i < type.methodCount(); ++i)
            if (type.method(i).methodType() == QMetaMethod::Signal)
                m_spies.push_back(std::make_unique<QSignalSpy>(&model, type.method(i)));
    }
    int count() const
    {
        QCoreApplication::processEvents();
        int n = 0;
        for (const auto &spy : m_spies)
            n += int(spy->count());
        return n;
    }

private:
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
};

class StoreWatchTest : public PageTest { };

// A model handed a second store follows that one only: the first store's library, language and
// sharing changes no longer reach it.
TEST_F(StoreWatchTest, AModelHandedAnotherStoreNoLongerFollowsTheFirst)
{
    const struct {
        const char *name;
        std::function<QObject *()> make;
    } models[] = {
        {"shot page", [] { return new pages::ShotPageModel; }},
        {"call sheet workspace", [] { return new pages::callsheet::CallSheetWorkspace; }},
        {"call sheet sync", [] { return new pages::callsheet::CallSheetSync; }},
        {"call sheet list", [] { return new pages::callsheet::CallSheetListModel; }},
        {"calendar", [] { return new cal::CalendarPageModel; }},
        {"schedule sheet", [] { return new cal::ScheduleSheetModel; }},
        {"related files", [] { return new pages::RelatedFilesModel; }},
        {"settings", [] { return new pages::SettingsPageModel; }},
        {"script", [] { return new pages::ScriptWorkspaceModel; }},
        {"sharing", [] { return new pages::SharingPageModel; }},
        {"sync review", [] { return new pages::SyncReviewModel; }},
    };
    for (const auto &row : models) {
        SCOPED_TRACE(row.name);
        const Uuid project = store->addProject(row.name, "");
        auto other = openPages(QStringLiteral("other-%1").arg(QString::fromUtf8(row.name).replace(' ', '-')));
        std::unique_ptr<QObject> model(row.make());
        model->setProperty("store", QVariant::fromValue(store.get()));
        model->setProperty("store", QVariant::fromValue(other.get()));
        QCoreApplication::processEvents();
        const AllSignals sent(*model);

        store->updateProject(project, [](Project &p) { p.notes += "+"; });
        store->preferences().setLanguageText(store->preferences().english() ? "zh" : "en");
        store->sharing().updateAccess({accessFor(project, "viewer")});
        store->sharing().rememberHints({Uuid::random()});
        EXPECT_EQ(sent.count(), 0);

        other->preferences().setLanguageText(other->preferences().english() ? "zh" : "en");
        EXPECT_GT(sent.count(), 0);
    }
}

} // namespace
} // namespace halvo::test
