#include "DateText.h"
#include "DateTimeRules.h"
#include "FirstFit.h"
#include "FoldSearch.h"
#include "KeyedRowsModel.h"
#include "MediaImages.h"
#include "PageKit.h"
#include "RouteIds.h"

#include "store/HalvoStore.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::pages;

namespace {

TEST(FoldSearch, MatchesAcrossCaseMarksWidthAndScripts)
{
    struct Case { const char *text; const char *query; bool found; };
    const Case cases[] = {
        {"Café scene", "cafe", true},          // diacritic dropped
        {"cafe", "CAFÉ", true},                // both sides folded
        {"ＡＢＣ full width", "abc", true},     // compatibility decomposition
        {"Night EXT", "ext", true},            // case
        {"夜景 · 外景", "外景", true},            // Chinese unchanged
        {"第一幕", "第二", false},
        {"Scene", "scenes", false},
        {"anything", "", true},                // empty query passes
    };
    for (const Case &c : cases)
        EXPECT_EQ(foldContains(QString::fromUtf8(c.text), QString::fromUtf8(c.query)), c.found)
            << c.text << " / " << c.query;
}

TEST(DateText, OneFormPerLanguageInTheZoneGiven)
{
    const QDateTime utc(QDate(2026, 3, 4), QTime(14, 5, 42), QTimeZone::utc());
    const QTimeZone shanghai("Asia/Shanghai");
    EXPECT_EQ(dateText(utc, true, QTimeZone::utc()), QStringLiteral("Mar 4, 2:05 PM"));
    EXPECT_EQ(dateText(utc, false, QTimeZone::utc()), QStringLiteral("3月4日 14:05"));
    EXPECT_EQ(dateText(utc, false, shanghai), QStringLiteral("3月4日 22:05"));
    EXPECT_EQ(dateText(utc.addSecs(10 * 3600), true, shanghai), QStringLiteral("Mar 5, 8:05 AM"));
    EXPECT_EQ(dateText(QDateTime(), true), QString());
    EXPECT_EQ(PageKit::dateText(utc, QStringLiteral("en"), QStringLiteral("UTC")), QStringLiteral("Mar 4, 2:05 PM"));
    EXPECT_EQ(PageKit::dateText(utc, QStringLiteral("zh"), QStringLiteral("Asia/Shanghai")), QStringLiteral("3月4日 22:05"));
    // The day alone, in the zone given: late in UTC is the next day in Shanghai.
    const QDateTime late(QDate(2026, 3, 4), QTime(20, 0), QTimeZone::utc());
    EXPECT_EQ(dayText(late, true, QTimeZone::utc()), QStringLiteral("Mar 4, 2026"));
    EXPECT_EQ(dayText(late, false, shanghai), QStringLiteral("2026年3月5日"));
    EXPECT_EQ(PageKit::dayText(late, QStringLiteral("en"), QStringLiteral("Asia/Shanghai")), QStringLiteral("Mar 5, 2026"));
    EXPECT_EQ(dayText(QDateTime(), false), QString());
}

// A start the system locale writes: its numeric date with hour and minute, never seconds.
TEST(DateText, NumericDateWithHourAndMinuteInTheSystemLocale)
{
    const QDateTime at(QDate(2026, 12, 29), QTime(8, 0, 42), QTimeZone::utc());
    struct Case {
        QLocale locale;
        const char *expected;
    };
    const Case cases[] = {
        {QLocale::c(), "2026-12-29 08:00"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "12/29/26 8:00 AM"},
        {QLocale(QLocale::Chinese, QLocale::China), "2026/12/29 08:00"},
        {QLocale(QLocale::German, QLocale::Germany), "29.12.26 08:00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(numericDateTimeText(at, c.locale, QTimeZone::utc()), QString::fromUtf8(c.expected))
            << c.locale.name().toStdString();
    EXPECT_EQ(numericDateTimeText(at, QLocale::c(), QTimeZone("Asia/Shanghai")), QStringLiteral("2026-12-29 16:00"));
    EXPECT_EQ(numericDateTimeText(QDateTime(), QLocale::c()), QString());
}

TEST(DateTimeRules, ADayAloneIsNoonEvenWhereMidnightIsSkipped)
{
    // Santiago skipped 00:00 on 2022-09-11; noon exists on every day.
    const QTimeZone santiago("America/Santiago");
    const QDateTime noon = noonOf(QDate(2022, 9, 11), santiago);
    EXPECT_EQ(noon.toTimeZone(santiago).date(), QDate(2022, 9, 11));
    EXPECT_EQ(noon.toTimeZone(santiago).time(), QTime(12, 0));
    const QDateTime late = dayAt(QDate(2026, 1, 2), 30, 75, QTimeZone::utc());
    EXPECT_EQ(late.time(), QTime(23, 59)) << "hour and minute are clamped";
    EXPECT_FALSE(noonOf(QDate(), santiago).isValid());
}

TEST(PageKit, TileColumnsAndRows)
{
    struct Case { double width, minimum, gap; int columns; };
    const Case cases[] = {
        {1000, 220, 16, 4}, {940, 220, 20, 4}, {939, 220, 20, 3}, {100, 220, 16, 1},
        {0, 220, 16, 1}, {220, 220, 16, 1}, {456, 220, 16, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tileColumns(c.width, c.minimum, c.gap), c.columns) << c.width;
    const QVariantList rows = PageKit::tileRows(5, 2);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2].toList(), QVariantList{4});
    EXPECT_TRUE(PageKit::tileRows(0, 3).isEmpty());
}

TEST(FirstFit, TheFirstAlternativeThatFits)
{
    EXPECT_EQ(firstFitIndex({300, 120}, 400), 0);
    EXPECT_EQ(firstFitIndex({300, 120}, 300), 0);
    EXPECT_EQ(firstFitIndex({300, 120}, 299), 1);
    EXPECT_EQ(firstFitIndex({300, 120}, 50), 1) << "the last one when none fits";
    EXPECT_EQ(firstFitIndex({}, 50), -1);
}

TEST(RouteIds, ReadsRecordRoutesAndWritesThem)
{
    const Uuid p = Uuid::random(), a = Uuid::random(), s = Uuid::random(), t = Uuid::random();
    const RouteIds take = RouteIds::parse(takeRoute(p, a, s, t));
    EXPECT_EQ(take.kind, QStringLiteral("take"));
    EXPECT_EQ(take.count, 4);
    EXPECT_EQ(take.take(), t);
    EXPECT_EQ(RouteIds::parse(shotRoute(p, a, s)).shot(), s);
    EXPECT_EQ(RouteIds::parse(QStringLiteral("shot/not-an-id/x/y")).kind, QString());
    EXPECT_EQ(RouteIds::parse(QStringLiteral("library")).count, 0);
}

QByteArray pngBytes(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(MediaImages, CachesDecodedImagesByKeyAndSizeButNeverAMiss)
{
    QTemporaryDir folder;
    HalvoStore store(folder.path());
    const QString key(64, QLatin1Char('a'));
    MediaImages &images = MediaImages::shared();
    images.clear();

    EXPECT_TRUE(images.image(store.media(), key, QSize(100, 100)).isNull()) << "no file yet";
    EXPECT_EQ(images.count(), 0) << "a miss is not remembered";
    EXPECT_TRUE(images.image(store.media(), QStringLiteral("../library.json")).isNull()) << "no media key";

    QDir(folder.path()).mkpath(QStringLiteral("Media"));
    QFile file(folder.filePath(QStringLiteral("Media/") + key));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pngBytes(QSize(400, 300), Qt::red));
    file.close();

    const QImage small = images.image(store.media(), key, QSize(100, 100));
    EXPECT_EQ(small.size(), QSize(100, 75)) << "scaled to fit, aspect kept";
    EXPECT_EQ(images.image(store.media(), key).size(), QSize(400, 300));
    EXPECT_EQ(images.image(store.media(), key, QSize(1000, 1000)).size(), QSize(400, 300)) << "never enlarged";
    EXPECT_EQ(images.count(), 3);

    // Content-addressed: the cached decode stays even when the file goes.
    QFile::remove(file.fileName());
    EXPECT_EQ(images.image(store.media(), key, QSize(100, 100)).size(), QSize(100, 75));
    EXPECT_TRUE(images.image(store.media(), key, QSize(50, 50)).isNull()) << "another size is decoded anew";
}

} // namespace

// A row whose values changed signals only the roles that changed; an unchanged row signals none.
TEST(KeyedRowsModel, SignalsTheChangedRolesOnly)
{
    KeyedRowsModel rows({"id", "title", "route"});
    const auto row = [](const char *id, const char *title) {
        return QVariantMap{{"id", id}, {"title", title}, {"route", QStringLiteral("shot/") + id}};
    };
    rows.setRows({row("a", "Pier"), row("b", "Dock")});
    QSignalSpy changes(&rows, &QAbstractItemModel::dataChanged);
    rows.setRows({row("a", "Pier at dawn"), row("b", "Dock")});
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0][0].toModelIndex().row(), 0);
    EXPECT_EQ(changes[0][2].value<QList<int>>(), QList<int>{Qt::UserRole + 1});
    EXPECT_EQ(rows.data(rows.index(0), Qt::UserRole + 1).toString(), QStringLiteral("Pier at dawn"));
    changes.clear();
    rows.setRows({row("a", "Pier at dawn"), row("b", "Dock")});
    EXPECT_TRUE(changes.isEmpty());
}
