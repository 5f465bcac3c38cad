#include "ShotRules.h"

#include <QStringList>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace halvo::pages {

QString parameterSummary(const Parameters &parameters)
{
    const auto value = [&](const char *key) { return QString::fromStdString(parameters[key]); };
    const QString iso = value("iso");
    const QString fps = value("fps");
    const QString parts[] = {value("manufacturer"), value("focal"),
                             value("aperture"),     iso.isEmpty() ? QString() : QStringLiteral("ISO ") + iso,
                             value("resolution"),   fps.isEmpty() ? QString() : fps + QStringLiteral(" fps")};
    QStringList kept;
    for (const QString &part : parts) {
        if (!part.isEmpty())
            kept.append(part);
    }
    return kept.join(QStringLiteral(" · "));
}

QString takeNumberText(std::int64_t number) { return QStringLiteral("Take %1").arg(number, 2, 10, QLatin1Char('0')); }

QString priorityLabel(ShotPriority priority, bool english)
{
    return QString::fromStdString(symbol(priority) + " " + title(priority, english));
}

QString priorityName(ShotPriority priority, bool english)
{
    return QString::fromUtf8(english ? "Priority: " : "重要程度：") + QString::fromStdString(title(priority, english));
}

int starsAfterPress(int current, int n) { return current == n ? 0 : std::clamp(n, 0, 5); }

std::optional<std::int64_t> parseWholeNumber(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return std::int64_t(value);
}

std::int64_t clampDuration(std::int64_t minutes) { return std::clamp(minutes, minDuration, maxDuration); }

QDateTime secondsRule(const QDateTime &start)
{
    if (!start.isValid())
        return start;
    const QDateTime local = start.toLocalTime();
    if (local.time().second() == 0)
        return start;
    const QDateTime minute(local.date(), QTime(local.time().hour(), local.time().minute()), local.timeZone());
    return minute.addSecs(60);
}

double clampFraction(double value)
{
    if (!(value >= 0))
        return 0;
    return value > 1 ? 1 : value;
}

QRectF storyboardFrame(QSizeF offered)
{
    const double width = std::max(0.0, std::min(offered.height() * 16 / 9, offered.width()));
    const double height = width * 9 / 16;
    return {(offered.width() - width) / 2, (offered.height() - height) / 2, width, height};
}

double zoomIn(double zoom) { return std::min(zoom + 0.5, maxZoom); }

double zoomOut(double zoom) { return std::max(zoom - 0.5, minZoom); }

QString zoomText(double zoom) { return QString::number(std::lround(zoom * 100)) + QLatin1Char('%'); }

double viewerBaseWidth(double width, double height)
{
    return std::max(0.0, std::min((height - 32) * 16 / 9, width - 32));
}

} // namespace halvo::pages

namespace halvo::pages {

QVariantMap parametersMap(const Parameters &parameters)
{
    QVariantMap map;
    for (const auto &[key, value] : parameters.values)
        map.insert(QString::fromStdString(key), QString::fromStdString(value));
    return map;
}

Parameters parametersFrom(const QVariantMap &map)
{
    Parameters parameters;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        parameters.set(it.key().toStdString(), it.value().toString().toStdString());
    return parameters;
}

} // namespace halvo::pages
