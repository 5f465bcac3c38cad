#include "DesignSetup.h"
#include "LayoutItems.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <gtest/gtest.h>

#include <memory>

namespace {
class LayoutItems : public ::testing::Test
{
protected:
    void SetUp() override { halvo::design::initialiseEngine(engine); }

    std::unique_ptr<QQuickItem> make(const QByteArray &qml)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Halvo.Design\n" + qml, QUrl("qrc:/test/Layout.qml"));
        auto *item = qobject_cast<QQuickItem *>(component.create());
        EXPECT_TRUE(item) << component.errorString().toStdString();
        return std::unique_ptr<QQuickItem>(item);
    }
    static QQuickItem *child(QQuickItem *root, const char *name) { return root->findChild<QQuickItem *>(name); }
    static QRectF frame(QQuickItem *item) { return {item->x(), item->y(), item->width(), item->height()}; }

    QQmlEngine engine;
};
} // namespace

TEST_F(LayoutItems, HeaderLayoutPlacesRealItems)
{
    auto root = make(R"(
HalvoHeaderLayout {
    gap: 16; minimumTitle: 160; width: 800
    Rectangle { objectName: "title"; implicitWidth: 999; implicitHeight: 60 }
    Rectangle { objectName: "actions"; implicitWidth: 300; implicitHeight: 44 }
})");
    ASSERT_TRUE(root);
    auto *layout = static_cast<HalvoLayoutBase *>(root.get());
    layout->forceLayout();
    EXPECT_EQ(frame(child(root.get(), "title")), QRectF(0, 0, 484, 60));
    EXPECT_EQ(frame(child(root.get(), "actions")), QRectF(500, 0, 300, 44));
    EXPECT_EQ(root->implicitHeight(), 60);
    EXPECT_EQ(root->implicitWidth(), 800);

    root->setWidth(475);
    layout->forceLayout();
    EXPECT_EQ(frame(child(root.get(), "actions")), QRectF(0, 76, 475, 44));
    EXPECT_EQ(root->implicitHeight(), 120);
}

TEST_F(LayoutItems, WrappingTextIsMeasuredAtItsWidth)
{
    // A wrapping title grows taller as the actions take room beside it.
    auto root = make(R"(
HalvoHeaderLayout {
    gap: 16; minimumTitle: 160; width: 600
    Column {
        objectName: "title"
        Text { width: parent.width; wrapMode: Text.Wrap; font.pixelSize: 16
               text: "A heading long enough to wrap onto several lines when it is narrow enough" }
    }
    HalvoActionWrap {
        objectName: "actions"; gap: 12
        Rectangle { implicitWidth: 120; implicitHeight: 30 }
        Rectangle { implicitWidth: 120; implicitHeight: 30 }
        Rectangle { implicitWidth: 80; implicitHeight: 30 }
    }
})");
    ASSERT_TRUE(root);
    auto *layout = static_cast<HalvoLayoutBase *>(root.get());
    layout->forceLayout();
    QQuickItem *actions = child(root.get(), "actions");
    QQuickItem *title = child(root.get(), "title");
    EXPECT_EQ(actions->implicitWidth(), 344); // one unbroken row
    EXPECT_EQ(frame(actions), QRectF(256, 0, 344, 44));
    EXPECT_EQ(title->width(), 240);
    const qreal narrowTitle = title->height();

    root->setWidth(300);
    layout->forceLayout();
    static_cast<HalvoLayoutBase *>(actions)->forceLayout();
    EXPECT_EQ(frame(actions), QRectF(0, title->height() + 16, 300, 100));
    EXPECT_LT(title->height(), narrowTitle); // wider title, fewer lines
    EXPECT_EQ(root->implicitHeight(), title->height() + 16 + 100);
}

TEST_F(LayoutItems, WorkspaceColumnsAndWorkLayout)
{
    auto root = make(R"(
Item {
    WorkspaceColumns {
        objectName: "grid"; minimum: 300; gap: 20; width: 700
        Rectangle { objectName: "a"; implicitHeight: 50 }
        Rectangle { objectName: "b"; implicitHeight: 70 }
        Rectangle { objectName: "c"; implicitHeight: 40 }
    }
    HalvoWorkLayout {
        objectName: "work"; sideWidth: 300; gap: 24; width: 1000
        Rectangle { objectName: "main"; implicitHeight: 90 }
        Rectangle { objectName: "side"; implicitHeight: 120 }
    }
})");
    ASSERT_TRUE(root);
    auto *grid = static_cast<WorkspaceColumns *>(child(root.get(), "grid"));
    grid->forceLayout();
    EXPECT_EQ(grid->columns(), 2);
    EXPECT_EQ(frame(child(root.get(), "c")), QRectF(0, 90, 340, 40));
    EXPECT_EQ(grid->implicitHeight(), 130);
    grid->setWidth(619);
    grid->forceLayout();
    EXPECT_EQ(grid->columns(), 1);
    EXPECT_EQ(frame(child(root.get(), "c")), QRectF(0, 160, 619, 40));

    auto *work = static_cast<HalvoWorkLayout *>(child(root.get(), "work"));
    work->forceLayout();
    EXPECT_EQ(frame(child(root.get(), "main")), QRectF(0, 0, 676, 90));
    EXPECT_EQ(frame(child(root.get(), "side")), QRectF(700, 0, 300, 120));
    EXPECT_EQ(work->implicitHeight(), 120);
}

TEST_F(LayoutItems, ChildrenAreLaidOutOnlyAtTheWidthsTheyAreGiven)
{
    // Measuring for the layout's own ideal width must not lay a child out at another width.
    auto root = make(R"(
Item {
    component Counted: Rectangle { property var widths: []; onWidthChanged: widths.push(width) }
    HalvoWorkLayout {
        objectName: "work"; sideWidth: 300; gap: 24; width: 1000
        Counted { objectName: "main"; implicitHeight: 90 }
        Counted { objectName: "side"; implicitHeight: 120 }
    }
    HalvoHeaderLayout {
        objectName: "header"; gap: 16; minimumTitle: 160; width: 800
        Counted { objectName: "title"; implicitWidth: 999; implicitHeight: 60 }
        Counted { objectName: "actions"; implicitWidth: 300; implicitHeight: 44 }
    }
})");
    ASSERT_TRUE(root);
    for (const char *name : {"main", "side", "title", "actions"})
        child(root.get(), name)->setProperty("widths", QVariantList{}); // their implicit widths
    for (const char *layout : {"work", "header"})
        static_cast<HalvoLayoutBase *>(child(root.get(), layout))->forceLayout();
    for (const char *name : {"main", "side", "title", "actions"}) {
        QQuickItem *item = child(root.get(), name);
        const QVariantList widths = item->property("widths").toList();
        EXPECT_LE(widths.size(), 1) << name;
        for (const QVariant &width : widths)
            EXPECT_EQ(width.toDouble(), item->width()) << name;
    }
    EXPECT_EQ(child(root.get(), "main")->width(), 676);
    EXPECT_EQ(child(root.get(), "title")->width(), 484);
    EXPECT_EQ(child(root.get(), "work")->implicitWidth(), 1120);
}
