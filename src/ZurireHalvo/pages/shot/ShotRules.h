#pragma once

#include "model/Records.h"

#include <QDateTime>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <optional>

// The small rules of the shot and take pages, free of any view.
namespace halvo::pages {

// Manufacturer · focal · aperture · ISO n · resolution · n fps, each only when set (a value of
// spaces is set); only the parameters given, never inherited ones.
QString parameterSummary(const Parameters &parameters);
// "Take 07", "Take 123".
QString takeNumberText(std::int64_t number);
// A shot's priority line, symbol and title ("‼ Must"), and what it reads as ("Priority: Must").
QString priorityLabel(ShotPriority priority, bool english);
QString priorityName(ShotPriority priority, bool english);
// Pressing star n: the current rating again clears it, any other sets n.
int starsAfterPress(int current, int n);

// A whole number as typed (spaces around it allowed, no grouping); none for anything else.
std::optional<std::int64_t> parseWholeNumber(const QString &text);
inline constexpr std::int64_t minDuration = 1;
inline constexpr std::int64_t maxDuration = 10080;
std::int64_t clampDuration(std::int64_t minutes);
// A start with seconds moves to the next whole minute; one on a whole minute stays as it is.
QDateTime secondsRule(const QDateTime &start);

// A pointer position as a fraction of the frame: NaN and values below 0 become 0, above 1 become 1.
double clampFraction(double value);
// The 16:9 storyboard frame: the largest that fits the offered size, centred in it.
QRectF storyboardFrame(QSizeF offered);

// The storyboard viewer's zoom: 1 ... 4 in steps of 0.5.
inline constexpr double minZoom = 1;
inline constexpr double maxZoom = 4;
double zoomIn(double zoom);
double zoomOut(double zoom);
QString zoomText(double zoom); // "150%"
// The viewer's 100 % frame width for a viewing area of W × H (16 around it).
double viewerBaseWidth(double width, double height);

} // namespace halvo::pages

namespace halvo::pages {
QVariantMap parametersMap(const Parameters &parameters);
// Parameters as the parameters editor edits them: a map of key to text.
Parameters parametersFrom(const QVariantMap &map);
} // namespace halvo::pages
