#pragma once

#include <QStringList>

#include <vector>

namespace halvo::pages {

// The lines of `to` that a minimal edit script from `from` to `to` inserts (Myers' difference
// over whole lines); kept lines are false. Removals are not reported.
//     insertedLines({"A", "B", "C"}, {"A", "X", "C"}) == {false, true, false}
std::vector<bool> insertedLines(const QStringList &from, const QStringList &to);

// A display text as lines: split at every line feed; an empty text is one empty line.
QStringList displayLines(const QString &text);

} // namespace halvo::pages
