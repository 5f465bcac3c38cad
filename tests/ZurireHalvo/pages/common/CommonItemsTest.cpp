#include "DesignSetup.h"
#include "PageServices.h"
#include "TestWindow.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

using namespace halvo;

namespace {

// One shared piece in an offscreen window of its own.
struct Piece {
    test::TestSettings settings;
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    QQuickWindow *window = nullptr;

    explicit Piece(const QByteArray &qml)
    {
        design::initialiseEngine(engine);
        pages::initialiseEngine(engine, nullptr);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport QtQuick.Layouts\nimport Halvo.Design\nimport Halvo.Pages\n" + qml,
                          QUrl(QStringLiteral("qrc:/piece.qml")));
        root.reset(component.create());
        window = qobject_cast<QQuickWindow *>(root.get());
        if (!window)
            ADD_FAILURE() << component.errorString().toStdString();
        else
            window->show();
        settle();
    }
    void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            if (window)
                window->contentItem()->polish();
            QTest::qWait(10);
        }
    }
    QQuickItem *find(const QString &name) const { return test::TestWindow::search(window->contentItem(), name); }
};

TEST(FirstFitItem, ShowsTheFirstAlternativeThatFitsItsWidth)
{
    Piece piece(R"(
Window {
    width: 400; height: 200
    FirstFit {
        objectName: "fit"
        width: parent.width
        Rectangle { objectName: "wide"; implicitWidth: 300; implicitHeight: 40 }
        Rectangle { objectName: "narrow"; implicitWidth: 100; implicitHeight: 90 }
    }
})");
    ASSERT_TRUE(piece.window);
    QQuickItem *fit = piece.find(QStringLiteral("fit"));
    ASSERT_TRUE(fit);
    EXPECT_TRUE(piece.find(QStringLiteral("wide"))->isVisible());
    EXPECT_FALSE(piece.find(QStringLiteral("narrow"))->isVisible());
    EXPECT_EQ(fit->implicitHeight(), 40);
    EXPECT_EQ(piece.find(QStringLiteral("wide"))->width(), 400) << "the shown one takes the full width";

    fit->setWidth(299);
    piece.settle();
    EXPECT_FALSE(piece.find(QStringLiteral("wide"))->isVisible());
    EXPECT_TRUE(piece.find(QStringLiteral("narrow"))->isVisible());
    EXPECT_EQ(fit->implicitHeight(), 90);
    EXPECT_EQ(fit->property("shown").toInt(), 1);
}

TEST(AdaptiveTileGridItem, LaysTilesInRowsOfAsManyAsFit)
{
    Piece piece(R"(
Window {
    width: 1000; height: 800
    AdaptiveTileGrid {
        objectName: "grid"
        anchors.fill: parent
        count: 7
        minimumTileWidth: 220
        gap: 16
        tile: Component { Rectangle { objectName: "tile-" + index; implicitHeight: 50 + index * 10; height: implicitHeight } }
    }
})");
    ASSERT_TRUE(piece.window);
    QQuickItem *grid = piece.find(QStringLiteral("grid"));
    EXPECT_EQ(grid->property("columns").toInt(), 4);
    QQuickItem *fifth = piece.find(QStringLiteral("tile-4"));
    ASSERT_TRUE(fifth);
    const QPointF at = fifth->mapToItem(grid, QPointF(0, 0));
    EXPECT_EQ(at.x(), 0) << "the fifth tile opens the second row";
    EXPECT_EQ(at.y(), 80 + 16) << "below the tallest tile of the first row";
    EXPECT_NEAR(fifth->width(), (1000 - 3 * 16) / 4.0, 0.01);

    piece.window->setWidth(400);
    piece.settle();
    EXPECT_EQ(grid->property("columns").toInt(), 1);
}

TEST(DateTimeFieldItem, ADayIsPickedAtNoonOrAtTheShownTime)
{
    Piece piece(R"(
Window {
    width: 600; height: 500
    property var got: null
    DateTimeField {
        objectName: "field"
        zone: "Asia/Shanghai"
        showsTime: false
        value: new Date(NaN)
        onPicked: function (t) { got = t; value = t }
    }
})");
    ASSERT_TRUE(piece.window);
    QQuickItem *day = piece.find(QStringLiteral("date-field-day"));
    ASSERT_TRUE(day);
    QTest::mouseClick(piece.window, Qt::LeftButton, {}, day->mapToScene(QPointF(10, 10)).toPoint());
    piece.settle();
    const QDate today = QDateTime::currentDateTime().toTimeZone(QTimeZone("Asia/Shanghai")).date();
    const QString name = QStringLiteral("date-field-day-%1-%2-%3").arg(today.year()).arg(today.month()).arg(today.day());
    QQuickItem *cell = piece.find(name);
    ASSERT_TRUE(cell) << name.toStdString();
    QTest::mouseClick(piece.window, Qt::LeftButton, {}, cell->mapToScene(QPointF(10, 10)).toPoint());
    piece.settle();
    const QDateTime got = piece.root->property("got").toDateTime().toTimeZone(QTimeZone("Asia/Shanghai"));
    EXPECT_EQ(got.date(), today);
    EXPECT_EQ(got.time(), QTime(12, 0));

    // With a time shown, the minute input keeps the day and hour.
    QQuickItem *field = piece.find(QStringLiteral("field"));
    field->setProperty("showsTime", true);
    piece.settle();
    QQuickItem *minute = piece.find(QStringLiteral("date-field-minute"));
    ASSERT_TRUE(minute);
    minute->forceActiveFocus();
    minute->setProperty("text", QStringLiteral("45"));
    QMetaObject::invokeMethod(minute, "editingFinished");
    piece.settle();
    const QDateTime timed = piece.root->property("got").toDateTime().toTimeZone(QTimeZone("Asia/Shanghai"));
    EXPECT_EQ(timed.date(), today);
    EXPECT_EQ(timed.time(), QTime(12, 45));
}

} // namespace
