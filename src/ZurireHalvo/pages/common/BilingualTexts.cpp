#include "BilingualTexts.h"

namespace halvo::pages {

QString pick(const BilingualText &text, bool english)
{
    return QString::fromUtf8(english ? text.english : text.chinese);
}

QVariantMap textMap(std::span<const BilingualText> texts, bool english)
{
    QVariantMap out;
    for (const BilingualText &t : texts)
        out.insert(QString::fromLatin1(t.name), pick(t, english));
    return out;
}

} // namespace halvo::pages
