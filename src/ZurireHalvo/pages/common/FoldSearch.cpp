#include "FoldSearch.h"

#include <algorithm>

namespace halvo::pages {

QString fold(const QString &text)
{
    // Plain ASCII decomposes to itself and has no marks: folding is lower-casing.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return text.toLower();
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            folded.append(c);
    }
    return folded.toCaseFolded();
}

bool foldContains(const QString &text, const QString &query) { return fold(text).contains(fold(query)); }

} // namespace halvo::pages
