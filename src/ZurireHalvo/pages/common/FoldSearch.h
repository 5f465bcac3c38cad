#pragma once

#include <QString>

// Search that ignores case, diacritics and width, as users expect from a search field:
// both sides are folded (compatibility decomposition, non-spacing marks dropped, case folded)
// and the folded text is searched for the folded query.
//     foldContains(u"Café Ａ"_s, u"cafe a"_s) == true
namespace halvo::pages {

QString fold(const QString &text);
// True when `text` holds `query` after both are folded; an empty query is held by every text.
bool foldContains(const QString &text, const QString &query);

} // namespace halvo::pages
