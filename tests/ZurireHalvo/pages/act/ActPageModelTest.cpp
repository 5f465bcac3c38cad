#include "PageFixture.h"

#include "ActPageModel.h"
#include "BoardTileRows.h"

namespace halvo::test {
namespace {

class ActModelTest : public PageTest {
protected:
    void open(int shots)
    {
        std::tie(project, act) = projectWithShots("Film", shots);
        settle();
        model.setStore(store.get());
        model.setRouteKey(QString("act/%1/%2").arg(QString::fromStdString(project.text()), QString::fromStdString(act.text())));
        navigated = std::make_unique<QSignalSpy>(&model, &pages::ActPageModel::navigate);
    }
    QString id(int index) const { return QString::fromStdString(shotIDs(project, act)[index].text()); }
    QStringList codes() const
    {
        QStringList list;
        const Act current = *store->act(project, act);
        for (const Shot &s : current.shots)
            list.append(QString::fromStdString(s.code));
        return list;
    }
    QString row(int index, const char *key) { return model.shotRows().row(index).value(key).toString(); }

    Uuid project, act;
    pages::ActPageModel model;
    std::unique_ptr<QSignalSpy> navigated;
};

TEST_F(ActModelTest, BandCountsLeaveCancelledShotsOut)
{
    open(3);
    const auto ids = shotIDs(project, act);
    store->addTake(project, act, ids[0]);
    store->updateShot(project, act, ids[0], [](Shot &s) { s.takes[0].result = TakeResult::good; s.cancelled = true; });
    store->addTake(project, act, ids[1]);
    store->updateShot(project, act, ids[1], [](Shot &s) { s.takes[0].result = TakeResult::good; });
    EXPECT_EQ(model.progressText(), "1 / 2 镜已完成");
    store->preferences().setLanguage("en");
    EXPECT_EQ(model.progressText(), "1 / 2 shots complete");
    EXPECT_EQ(row(0, "status"), "cancelled");
    EXPECT_EQ(row(0, "statusText"), "Cancelled");
    EXPECT_EQ(row(1, "status"), "complete");
    EXPECT_EQ(row(2, "statusText"), "To shoot");
    EXPECT_EQ(row(2, "takesText"), "0 Take");
    EXPECT_EQ(row(2, "starsText"), "");
    EXPECT_EQ(row(2, "description"), "Add image & action notes");
    store->updateShot(project, act, ids[2], [](Shot &s) { s.priorityValue = ShotPriority::must; });
    EXPECT_EQ(row(1, "priorityLabel"), QString::fromUtf8("• Normal")) << "absent reads as normal";
    EXPECT_EQ(row(2, "priorityLabel"), QString::fromUtf8("‼ Must"));
    EXPECT_EQ(row(2, "priorityName"), "Priority: Must");
}

// What a tile reads out and where its image comes from are the card's own texts, in the
// program's language.
TEST_F(ActModelTest, CardsCarryTheirSpokenTextsAndImageSource)
{
    open(2);
    store->updateShot(project, act, shotIDs(project, act)[0], [](Shot &s) { s.imageKey = "abc"; });
    const QString code = row(0, "code");
    pages::ShotCard *card = model.card(0);
    EXPECT_EQ(card->spokenCode(), QString::fromUtf8("镜号 ") + code);
    EXPECT_EQ(card->enlargeName(), QString::fromUtf8("放大分镜图片 · ") + code);
    EXPECT_EQ(card->imageSource(), "image://media/abc");
    EXPECT_EQ(model.card(1)->imageSource(), "") << "no storyboard, no source";
    store->preferences().setLanguage("en");
    EXPECT_EQ(card->spokenCode(), "Shot " + code);
    EXPECT_EQ(card->enlargeName(), QString::fromUtf8("Enlarge storyboard · ") + code);
}

TEST_F(ActModelTest, EmptyActAndMissingAct)
{
    open(0);
    EXPECT_FALSE(model.missing());
    EXPECT_TRUE(model.empty());
    EXPECT_EQ(model.progressText(), "0 / 0 镜已完成");
    store->deletions().deleteProject(project);
    EXPECT_TRUE(model.missing());
    EXPECT_EQ(model.shotRows().count(), 0);
}

struct DropCase {
    const char *name;
    int dragged;  // index of the dragged shot; -1: a non-UUID text; -2: a shot of another act
    int target;
    QStringList order; // codes afterwards
};

class ActDrop : public ActModelTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(ActDrop, MovesBeforeTheTargetOrRefusesWithoutCheckpoint)
{
    const DropCase c = GetParam();
    open(4);
    const Uuid otherAct = store->addAct(project);
    const Uuid foreign = store->addShot(project, otherAct, std::nullopt);
    settle();
    const std::size_t undoBefore = store->undoHistory().count();
    const QString text = c.dragged >= 0 ? id(c.dragged) : c.dragged == -1 ? QString("not a uuid") : QString::fromStdString(foreign.text());
    const bool accepted = model.drop(text, id(c.target));
    const bool moved = c.order != QStringList{"01", "02", "03", "04"};
    EXPECT_EQ(accepted, moved);
    EXPECT_EQ(codes(), c.order);
    store->flush();
    EXPECT_EQ(store->undoHistory().count(), undoBefore + (moved ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, ActDrop, ::testing::Values(
    DropCase{"firstOntoLast", 0, 3, {"02", "03", "01", "04"}},
    DropCase{"lastOntoFirst", 3, 0, {"04", "01", "02", "03"}},
    DropCase{"ontoItself", 1, 1, {"01", "02", "03", "04"}},
    DropCase{"notAUuid", -1, 1, {"01", "02", "03", "04"}},
    DropCase{"shotOfAnotherAct", -2, 1, {"01", "02", "03", "04"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ActModelTest, MoveEnablementAtTheEnds)
{
    open(3);
    EXPECT_EQ(row(0, "firstShot"), "true");
    EXPECT_EQ(row(0, "lastShot"), "false");
    EXPECT_EQ(row(2, "lastShot"), "true");
    model.move(id(0), +1);
    EXPECT_EQ(codes(), (QStringList{"02", "01", "03"}));
    EXPECT_EQ(row(0, "firstShot"), "true"); // 02 is first now
    EXPECT_EQ(row(1, "firstShot"), "false");
    open(1);
    EXPECT_EQ(row(0, "firstShot"), "true");
    EXPECT_EQ(row(0, "lastShot"), "true");
}

TEST_F(ActModelTest, InsertAfterCodesAndNavigation)
{
    open(3);
    const QString anchor = id(1);
    model.insertAfter(anchor);
    EXPECT_EQ(codes(), (QStringList{"01", "02", "02A", "03"}));
    ASSERT_EQ(navigated->count(), 1);
    EXPECT_EQ(navigated->at(0).at(0).toString(), "shot/" + QString::fromStdString(project.text()) + "/" + QString::fromStdString(act.text()) + "/" + id(2));
    model.insertAfter(anchor); // within the creation gate's interval
    EXPECT_EQ(codes().size(), 4);
    clock += 1;
    model.insertAfter(anchor);
    EXPECT_EQ(codes(), (QStringList{"01", "02", "02AA", "02A", "03"}));
}

// Refused creations neither navigate nor end the previous undo step.
TEST_F(ActModelTest, RefusedCreationsStayPutWithoutCheckpoint)
{
    open(2);
    store->notices().setStructureNotice(std::string("Deleted"));
    model.toggleCancelled(id(0));
    model.newTake(id(0)); // a cancelled shot gets no take
    EXPECT_EQ(navigated->count(), 0);
    EXPECT_EQ(store->notices().structureNotice(), std::optional<std::string>("Deleted"));
    EXPECT_TRUE(store->act(project, act)->shots[0].takes.empty());

    makeReadOnly(project);
    clock += 1;
    model.addShot();
    model.insertAfter(id(1));
    model.newTake(id(1));
    EXPECT_EQ(navigated->count(), 0);
    EXPECT_EQ(store->act(project, act)->shots.size(), 2u);
    EXPECT_EQ(store->notices().structureNotice(), std::optional<std::string>("Deleted"));
    EXPECT_EQ(store->notices().error(), std::optional<std::string>("此项目为只读。"));
}

TEST_F(ActModelTest, AddShotAndNewTakeNavigateToWhatTheyMade)
{
    open(1);
    model.addShot();
    ASSERT_EQ(navigated->count(), 1);
    EXPECT_TRUE(navigated->at(0).at(0).toString().endsWith(id(1)));
    EXPECT_EQ(codes(), (QStringList{"01", "02"}));
    model.newTake(id(0));
    ASSERT_EQ(navigated->count(), 2);
    const auto take = store->act(project, act)->shots[0].takes.at(0).id;
    EXPECT_TRUE(navigated->at(1).at(0).toString().startsWith("take/"));
    EXPECT_TRUE(navigated->at(1).at(0).toString().endsWith(QString::fromStdString(take.text())));
    EXPECT_TRUE(store->undoHistory().canUndo());
}

TEST_F(ActModelTest, CancelAndRestoreTakeNoCheckpoint)
{
    open(2);
    const Act before = *store->act(project, act);
    const std::size_t undo = store->undoHistory().count();
    model.toggleCancelled(id(1));
    EXPECT_EQ(row(1, "cancelText"), "恢复镜头");
    model.toggleCancelled(id(1));
    EXPECT_EQ(*store->act(project, act), before);
    store->flush();
    EXPECT_EQ(store->undoHistory().count(), undo);
}

TEST_F(ActModelTest, RefusedTitleSnapsBack)
{
    open(1);
    QSignalSpy changed(&model, &pages::StorePageModel::changed);
    model.setTitle("  Night ");
    EXPECT_EQ(store->act(project, act)->title, "  Night ");
    makeReadOnly(project);
    changed.clear();
    model.setTitle("Nightx");
    EXPECT_EQ(model.title(), "  Night ");
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(ActModelTest, RowsAreKeyedByShot)
{
    open(3);
    QSignalSpy reset(&model.shotRows(), &QAbstractItemModel::modelReset);
    QSignalSpy moved(&model.shotRows(), &QAbstractItemModel::rowsMoved);
    QSignalSpy data(&model.shotRows(), &QAbstractItemModel::dataChanged);
    model.drop(id(2), id(0));
    EXPECT_EQ(moved.count(), 1);
    store->updateShot(project, act, shotIDs(project, act)[1], [](Shot &s) { s.title = "x"; });
    EXPECT_GE(data.count(), 1);
    EXPECT_EQ(reset.count(), 0);
}

// A shot keeps its card while it stays in the act: a move hands the same card to another
// place, an edit changes the card itself, a deleted shot's card goes; past the end is blank.
TEST_F(ActModelTest, CardsFollowTheirShots)
{
    open(3);
    pages::ShotCard *first = model.card(0);
    pages::ShotCard *third = model.card(2);
    QSignalSpy order(&model, &pages::ActPageModel::cardsChanged);
    QSignalSpy edited(first, &pages::ShotCard::changed);
    model.drop(id(2), id(0));
    EXPECT_EQ(model.card(0), third);
    EXPECT_EQ(model.card(1), first);
    EXPECT_EQ(order.count(), 1);
    store->updateShot(project, act, shotIDs(project, act)[1], [](Shot &s) { s.title = "Gulls"; });
    EXPECT_EQ(first->title(), "Gulls");
    EXPECT_GE(edited.count(), 1);
    EXPECT_EQ(order.count(), 1) << "an edit keeps every card in its place";
    EXPECT_EQ(model.card(1)->code(), "01");
    EXPECT_TRUE(model.card(3)->id().isEmpty());
    EXPECT_TRUE(model.card(-1)->id().isEmpty());
    QPointer<pages::ShotCard> gone = model.card(2);
    store->deletions().request(shotIDs(project, act)[2]);
    ASSERT_TRUE(store->deletions().pending());
    ASSERT_TRUE(store->deletions().deleteRecord(*store->deletions().pending(), store->deletions().operationIDs()));
    EXPECT_EQ(order.count(), 2);
    EXPECT_TRUE(model.card(2)->id().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

// Rows of tiles grow and shrink at the end, never by a reset, as shots or columns change.
TEST(BoardTileRows, RowsChangeAtTheEnd)
{
    struct Step { int count; int columns; int rows; int inserted; int removed; }; // signals so far
    const Step steps[] = {
        {0, 1, 0, 0, 0}, {7, 1, 7, 1, 0}, {7, 3, 3, 1, 1}, {9, 3, 3, 1, 1},
        {10, 3, 4, 2, 1}, {10, 5, 2, 2, 2}, {0, 5, 0, 2, 3}, {1, 0, 1, 3, 3},
    };
    pages::BoardTileRows rows;
    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
    for (const Step &step : steps) {
        rows.setCount(step.count);
        rows.setColumns(step.columns);
        EXPECT_EQ(rows.rowCount(), step.rows) << step.count << " in " << step.columns;
        EXPECT_EQ(inserted.count(), step.inserted) << step.count << " in " << step.columns;
        EXPECT_EQ(removed.count(), step.removed) << step.count << " in " << step.columns;
    }
    EXPECT_EQ(reset.count(), 0);
}

// The pages rely on the store refusing deletions in a project this account may not edit.
TEST_F(ActModelTest, StoreRefusesDeletionInReadOnlyProject)
{
    open(1);
    const Uuid shot = shotIDs(project, act)[0];
    const Uuid take = store->addTake(project, act, shot);
    store->flush();
    makeReadOnly(project);
    const Library before = store->library();
    const std::size_t pending = store->database()->pending("", 500).size();
    for (const Uuid &id : {act, shot, take}) {
        store->notices().setError(std::nullopt);
        store->deletions().request(id);
        if (const auto &request = store->deletions().pending()) {
            EXPECT_FALSE(store->deletions().deleteRecord(*request, store->deletions().operationIDs()));
        }
        store->deletions().clear();
    }
    EXPECT_EQ(store->library(), before);
    store->flush();
    EXPECT_EQ(store->database()->pending("", 500).size(), pending);
}

} // namespace
} // namespace halvo::test
