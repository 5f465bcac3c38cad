#include "TestLibrary.h"
#include "TestWindow.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::shell;

namespace {

using Window = test::TestWindow;

void compose(QQuickItem *item, const QString &preedit)
{
    QInputMethodEvent event(preedit, {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(preedit.size()), 1)});
    QCoreApplication::sendEvent(item, &event);
}

void commit(QQuickItem *item, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(item, &event);
}

// A new shot ends the window's text edit first: refused while an input method composes, and
// otherwise the focus leaves the field, so that what it holds is committed.
TEST(WindowEditingTest, NewShotEndsTheTextEditThroughTheWindowsFocus)
{
    QTemporaryDir folder;
    const test::ShotLibrary f;
    test::writeLibrary(folder.path(), f.library);
    const Uuid &anchor = f.shot;
    Window w(folder.path());
    ASSERT_TRUE(w.firstFrame());
    w.window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window));
    // A page's text field, focused.
    QQmlComponent component(&w.engine);
    component.setData("import QtQuick\nTextInput { width: 200; height: 30 }", QUrl());
    std::unique_ptr<QQuickItem> field(qobject_cast<QQuickItem *>(component.create()));
    ASSERT_TRUE(field) << component.errorString().toStdString();
    field->setParentItem(w.find(QStringLiteral("root-view")));
    field->forceActiveFocus();
    ASSERT_TRUE(field->hasActiveFocus());

    compose(field.get(), QStringLiteral("gang"));
    ASSERT_TRUE(field->property("inputMethodComposing").toBool());
    EXPECT_FALSE(w.store().insertShotForEditing(f.project, f.act, anchor));
    ASSERT_TRUE(w.store().notices().error().has_value());
    EXPECT_EQ(*w.store().notices().error(), "请先完成当前输入。");
    EXPECT_EQ(w.store().act(f.project, f.act)->shots.size(), 1u);
    w.store().notices().setError(std::nullopt);

    field->forceActiveFocus(); // the error alert took the focus
    commit(field.get(), QStringLiteral("港"));
    const auto inserted = w.store().insertShotForEditing(f.project, f.act, anchor);
    ASSERT_TRUE(inserted);
    EXPECT_FALSE(field->hasActiveFocus()) << "the edit was ended";
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("港"));
    EXPECT_EQ(w.window->activeFocusItem(), w.window->contentItem());
    EXPECT_EQ(w.store().act(f.project, f.act)->shots[1].id, *inserted);
    EXPECT_FALSE(w.store().notices().error().has_value());
}

} // namespace
