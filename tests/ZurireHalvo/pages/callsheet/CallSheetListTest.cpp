#include "CallSheetFixture.h"

#include "CallSheetListModel.h"

#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::test;
using halvo::pages::callsheet::CallSheetListModel;

namespace {
class ListTest : public CallSheetStoreTest {
protected:
    std::unique_ptr<CallSheetListModel> list()
    {
        auto l = std::make_unique<CallSheetListModel>();
        l->setStore(store.get());
        l->setProjectId(qs(projectID));
        return l;
    }
    QStringList dates(const CallSheetListModel &l)
    {
        QStringList d;
        for (int i = 0; i < l.sheets()->count(); ++i)
            d << l.sheets()->at(i).value("dateText").toString();
        return d;
    }
};
} // namespace

TEST_F(ListTest, SheetsAreListedByDateWithTheirDetails)
{
    auto l = list();
    EXPECT_TRUE(l->projectExists());
    EXPECT_EQ(l->sheets()->count(), 0);
    CallSheet late = sheetOn(at(2026, 3, 5, 12, 0));
    late.set("version", "Draft");
    late.set("generalCall", "07:00");
    late.set("location", "Pier 4");
    addSheet(late);
    addSheet(sheetOn(at(2026, 3, 1, 12, 0)));
    addSheet(sheetOn(at(2026, 3, 3, 12, 0)));
    EXPECT_EQ(dates(*l), (QStringList{"2026-03-01", "2026-03-03", "2026-03-05"}));
    EXPECT_EQ(l->sheets()->at(0).value("detail").toString(), "集合时间待填");
    EXPECT_EQ(l->sheets()->at(2).value("detail").toString(), "Draft · 07:00 · Pier 4");
    l->setProjectId(qs(Uuid::random()));
    EXPECT_FALSE(l->projectExists());
    EXPECT_EQ(l->sheets()->count(), 0);
}

TEST_F(ListTest, NewAndDeletedSheetsAreOneUndoStepEach)
{
    store->preferences().setLanguage("en");
    auto l = list();
    const QString id = l->newSheet();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_TRUE(l->newSheet().isEmpty()) << "a second press inside the interval";
    ASSERT_EQ(l->sheets()->count(), 1);
    EXPECT_EQ(stored(*Uuid::parse(id.toStdString()))["version"], "Draft");
    store->undo();
    EXPECT_EQ(l->sheets()->count(), 0);

    clock += 1;
    const QString again = l->newSheet();
    l->requestDeletion(again);
    l->cancelDeletion();
    EXPECT_FALSE(l->deletionPending());
    EXPECT_EQ(l->sheets()->count(), 1);
    l->requestDeletion(again);
    EXPECT_TRUE(l->deletionPending());
    l->confirmDeletion();
    EXPECT_EQ(l->sheets()->count(), 0);
    EXPECT_FALSE(l->deletionPending());
    store->undo();
    EXPECT_EQ(l->sheets()->count(), 1);
}

TEST_F(ListTest, ReadOnlyProjectsRefuseCreationAndKeepTheirSheets)
{
    addSheet(sheetOn(at(2026, 3, 1, 12, 0)));
    makeReadOnly();
    auto l = list();
    EXPECT_TRUE(l->newSheet().isEmpty());
    EXPECT_FALSE(store->notices().errorText().isEmpty());
    l->requestDeletion(l->sheets()->at(0).value("id").toString());
    l->confirmDeletion();
    EXPECT_EQ(l->sheets()->count(), 1);
}
