#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Kinds of status pill: StatusKind.Neutral (muted), StatusKind.Good (completed, with the check
// glyph), StatusKind.Warning (warning).
namespace StatusKind {
Q_NAMESPACE
QML_ELEMENT
enum Kind { Neutral, Good, Warning };
Q_ENUM_NS(Kind)
} // namespace StatusKind
