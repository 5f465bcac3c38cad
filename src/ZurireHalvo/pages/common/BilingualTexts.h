#pragma once

#include <QString>
#include <QVariantMap>

#include <span>

namespace halvo::pages {

// One text of a page's table: the name QML reads it by, then its English and Chinese forms.
struct BilingualText {
    const char *name;
    const char *english;
    const char *chinese;
};

QString pick(const BilingualText &text, bool english);
// The texts by name in one language.
QVariantMap textMap(std::span<const BilingualText> texts, bool english);

} // namespace halvo::pages
