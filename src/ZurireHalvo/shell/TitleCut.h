#pragma once

#include <QString>

#include <unordered_map>

namespace halvo::shell {

// Long titles as a crumb (one elided line) or a sidebar row (two) shows them, by full title.
using TitleCuts = std::unordered_map<QString, QString>;
enum class TitlePlace { crumb, row };

// A long title cut to what its place can show, taken from the cuts of the rows built last time
// (`before`) when it is among them, and kept in `kept` for the next time.
QString shownTitle(const QString &title, TitlePlace place, const TitleCuts &before, TitleCuts &kept);

} // namespace halvo::shell
