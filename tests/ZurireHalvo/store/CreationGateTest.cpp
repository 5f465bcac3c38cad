#include "StoreFixture.h"

namespace halvo::test {

using Kind = HalvoCreationAction::Kind;

TEST(CreationGate, RepeatsCloserThanTheIntervalAreRefusedAsASeries)
{
    HalvoCreationGate gate;
    const Uuid shot = Uuid::random();
    const auto a = HalvoCreationAction::in(Kind::take, shot);
    EXPECT_TRUE(gate.accept(a, 0.0, 0.5));
    for (int i = 1; i <= 10; ++i)
        EXPECT_FALSE(gate.accept(a, i * 0.1, 0.5)) << i;
    EXPECT_TRUE(gate.accept(HalvoCreationAction::in(Kind::take, Uuid::random()), 1.1, 0.5));
    EXPECT_TRUE(gate.accept(HalvoCreationAction::in(Kind::cast, Uuid::random()), 1.1, 0.5));
    EXPECT_TRUE(gate.accept(a, 1.6, 0.5));
    EXPECT_FALSE(gate.accept(a, 1.61, 0.5));
    // Exactly the interval after the previous attempt is accepted.
    const auto b = HalvoCreationAction::in(Kind::shot, shot);
    EXPECT_TRUE(gate.accept(b, 4.0, 0.5));
    EXPECT_TRUE(gate.accept(b, 4.5, 0.5));
}

TEST(CreationGate, RowsOfDifferentTablesAreIndependent)
{
    HalvoCreationGate gate;
    const Uuid sheet = Uuid::random();
    EXPECT_TRUE(gate.accept(HalvoCreationAction::row(sheet, "crew"), 0, 0.5));
    EXPECT_TRUE(gate.accept(HalvoCreationAction::row(sheet, "cast"), 0.1, 0.5));
    EXPECT_FALSE(gate.accept(HalvoCreationAction::row(sheet, "crew"), 0.2, 0.5));
    EXPECT_TRUE(gate.accept(HalvoCreationAction::in(Kind::callSheetPerson, sheet), 0.2, 0.5));
}

TEST_F(StoreTest, GateUsesTheLargerOfDoubleClickIntervalAndHalfASecond)
{
    struct Row {
        double doubleClick;
        double gap;
        bool second;
    };
    for (const Row row : {Row{0.8, 0.6, false}, Row{0.3, 0.4, false}, Row{0.3, 0.55, true}}) {
        auto store = open();
        doubleClick = row.doubleClick;
        clock = 10;
        EXPECT_TRUE(store->acceptCreation(HalvoCreationAction::project()));
        clock += row.gap;
        EXPECT_EQ(store->acceptCreation(HalvoCreationAction::project()), row.second) << row.gap;
    }
}

TEST_F(StoreTest, GateRefusesReadOnlyProjectsWithAMessageAndKeyRepeatsSilently)
{
    auto store = open();
    const Uuid project = store->addProject("P", "");
    store->sharing().updateAccess({accessFor(project, "viewer")});
    for (const char *language : {"en", "zh"}) {
        store->preferences().setLanguage(language);
        store->notices().setError(std::nullopt);
        EXPECT_FALSE(store->acceptCreation(HalvoCreationAction::in(Kind::act, project)));
        EXPECT_EQ(*store->notices().error(), std::string(language) == "en" ? "This project is read only." : "此项目为只读。");
    }
    EXPECT_TRUE(store->creationGate().attempts.empty());
    store->sharing().updateAccess({accessFor(project, "editor")});
    EXPECT_TRUE(store->acceptCreation(HalvoCreationAction::in(Kind::act, project)));

    // A held-down key: refused, and the attempt still restarts the interval.
    const auto take = HalvoCreationAction::in(Kind::take, Uuid::random()); // no owner: time only
    input->repeat = true;
    EXPECT_FALSE(store->acceptCreation(take));
    input->repeat = false;
    clock += 0.3;
    EXPECT_FALSE(store->acceptCreation(take));
    clock += 0.6;
    EXPECT_TRUE(store->acceptCreation(take));
}

} // namespace halvo::test

#include "store/KeyRepeatFilter.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace halvo::test {

TEST(KeyRepeatFilter, TracksTheKeyPressBeingHandled)
{
    QObject target;
    KeyRepeatFilter filter;
    target.installEventFilter(&filter);
    QKeyEvent first(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier, QString(), false);
    QCoreApplication::sendEvent(&target, &first);
    EXPECT_FALSE(filter.isKeyRepeat());
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier, QString(), true);
    QCoreApplication::sendEvent(&target, &repeat);
    EXPECT_TRUE(filter.isKeyRepeat());
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_N, Qt::ControlModifier);
    QCoreApplication::sendEvent(&target, &release);
    EXPECT_FALSE(filter.isKeyRepeat());
}

} // namespace halvo::test
