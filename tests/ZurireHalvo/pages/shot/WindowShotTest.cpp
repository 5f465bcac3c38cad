#include "ShotFixture.h"
#include "TestWindow.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace halvo;

namespace {

TEST(ShotWindow, OpensTheShotPage)
{
    QTemporaryDir folder;
    test::TestWindow w(folder.path());
    ASSERT_TRUE(w.firstFrame());
    test::ShotFixture f(w.store());
    w.shell()->go(f.shotRoute(f.act1, f.shot1));
    w.settle();
    ASSERT_TRUE(w.find(QStringLiteral("page-shot")));
    w.grab(QStringLiteral("shot-first"));
}

} // namespace

namespace {
TEST(TakeWindow, OpensTheTakePage)
{
    QTemporaryDir folder;
    test::TestWindow w(folder.path());
    ASSERT_TRUE(w.firstFrame());
    test::ShotFixture f(w.store());
    const Uuid take = w.store().addTake(f.project, f.act1, f.shot1);
    w.shell()->go(pages::takeRoute(f.project, f.act1, f.shot1, take));
    w.settle();
    ASSERT_TRUE(w.find(QStringLiteral("page-take")));
    w.grab(QStringLiteral("take-first"));
}
} // namespace
