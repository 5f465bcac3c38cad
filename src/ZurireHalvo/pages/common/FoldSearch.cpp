#include "FoldSearch.h"

namespace halvo::pages {

QString fold(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            folded.append(c);
    }
    return folded.toCaseFolded();
}

bool foldContains(const QString &text, const QString &query)
{
    return fold(text).contains(fold(query));
}

} // namespace halvo::pages
