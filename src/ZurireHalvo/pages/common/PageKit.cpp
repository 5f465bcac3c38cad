#include "PageKit.h"

#include "DateText.h"
#include "DateTimeRules.h"
#include "FoldSearch.h"
#include "model/Schedule.h"

#include <QHash>
#include <QVariantMap>

#include <cmath>

namespace halvo::pages {

namespace {
QTimeZone zoneNamed(const QString &name)
{
    return name.isEmpty() ? QTimeZone() : Calendar::zoneNamed(name.toStdString());
}

struct Bilingual {
    const char *english;
    const char *chinese;
};

const QHash<QString, Bilingual> &texts()
{
    static const QHash<QString, Bilingual> table = {
        {QStringLiteral("missing.title"), {"This record was deleted", "这条记录已删除"}},
        {QStringLiteral("missing.subtitle"),
         {"Return to the library or undo the structure change.", "返回资料库，或撤销刚才的结构修改。"}},
        {QStringLiteral("missing.back"), {"Back to library", "返回资料库"}},
        {QStringLiteral("date.hour"), {"Hour", "时"}},
        {QStringLiteral("date.minute"), {"Minute", "分"}},
        {QStringLiteral("date.choose"), {"Choose date", "选择日期"}},
        {QStringLiteral("date.previousMonth"), {"Previous month", "上个月"}},
        {QStringLiteral("date.nextMonth"), {"Next month", "下个月"}},
    };
    return table;
}
} // namespace

int tileColumns(double width, double minimum, double gap)
{
    if (!(width > 0) || !(minimum > 0))
        return 1;
    const double fit = std::floor((width + gap) / (minimum + gap));
    return fit >= 1 ? int(std::min(fit, 1000.0)) : 1;
}

QString PageKit::dateText(const QDateTime &instant, const QString &language, const QString &zone)
{
    return pages::dateText(instant, language == QLatin1String("en"), zoneNamed(zone));
}

QString PageKit::dayText(const QDateTime &instant, const QString &language, const QString &zone)
{
    return pages::dayText(instant, language == QLatin1String("en"), zoneNamed(zone));
}

bool PageKit::foldContains(const QString &text, const QString &query) { return pages::foldContains(text, query); }

int PageKit::tileColumns(double width, double minimum, double gap) { return pages::tileColumns(width, minimum, gap); }

QVariantList PageKit::tileRows(int count, int columns)
{
    QVariantList rows;
    const int n = std::max(1, columns);
    for (int start = 0; start < count; start += n) {
        QVariantList row;
        for (int i = start; i < std::min(count, start + n); ++i)
            row.append(i);
        rows.append(QVariant(row));
    }
    return rows;
}

QDateTime PageKit::noonOf(const QDate &day, const QString &zone) { return pages::noonOf(day, zoneNamed(zone)); }

QDateTime PageKit::dayAt(const QDate &day, int hour, int minute, const QString &zone)
{
    return pages::dayAt(day, hour, minute, zoneNamed(zone));
}

QVariantMap PageKit::parts(const QDateTime &instant, const QString &zone)
{
    const QDateTime local = instant.toTimeZone(zoneOrLocal(zoneNamed(zone)));
    return {{QStringLiteral("year"), local.date().year()},
            {QStringLiteral("month"), local.date().month()},
            {QStringLiteral("day"), local.date().day()},
            {QStringLiteral("hour"), local.time().hour()},
            {QStringLiteral("minute"), local.time().minute()}};
}

QString PageKit::mediaSource(const QString &key)
{
    return key.isEmpty() ? QString() : QStringLiteral("image://media/") + key;
}

QString PageKit::text(const QString &key, const QString &language)
{
    const auto found = texts().constFind(key);
    if (found == texts().cend())
        return {};
    return QString::fromUtf8(language == QLatin1String("en") ? found->english : found->chinese);
}

} // namespace halvo::pages
