#pragma once

#include "model/Records.h"

#include <QString>
#include <QStringList>

// What the search page matches: the texts each kind of record offers, the folded containment
// test over them and the excerpt shown under a matching take. Pure functions over records.
namespace halvo::pages {

// The query as matched: surrounding white space and line breaks removed.
QString trimmedQuery(const QString &raw);

QStringList projectCandidates(const Project &project);
QStringList shotCandidates(const Shot &shot);
// Notes, media names and the four number forms ("Take 5", "Take 05", "T5", "T05").
QStringList takeCandidates(const HalvoTake &take);

// True when a candidate holds `foldedQuery` (already folded, see FoldSearch.h); candidates are
// folded and tested in order up to the first hit. False for no candidates.
bool matchesFolded(const QStringList &candidates, const QString &foldedQuery);

// The text under a matching take: 40 characters (graphemes) before the first occurrence of the
// query in the first fitting text and 90 after it, line feeds as spaces, "…" at a cut end; the
// first 140 characters unchanged when the query is not in it; empty when the take has no text.
QString takeExcerpt(const HalvoTake &take, const QString &trimmed);

} // namespace halvo::pages
