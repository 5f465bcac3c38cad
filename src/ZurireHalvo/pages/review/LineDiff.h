#pragma once

#include <QStringList>

#include <vector>

namespace halvo::pages {

// The lines of a text: split at every line feed ("" is one empty line, "a\n" is "a" and "").
QStringList textLines(const QString &text);

// For each line of `to`, whether the shortest edit script from `from` to `to` (Myers'
// algorithm) inserts it; lines the script keeps are false. Removals are not reported.
//     insertedLines({"A", "B", "C"}, {"A", "X", "C"}) == {false, true, false}
std::vector<bool> insertedLines(const QStringList &from, const QStringList &to);

} // namespace halvo::pages
