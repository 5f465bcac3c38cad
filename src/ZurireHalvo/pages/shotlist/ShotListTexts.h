#pragma once

#include <QVariantList>
#include <QVariantMap>

// The fixed texts of the shot-list export sheet and its preview, in the interface language.
namespace halvo::pages::ShotListTexts {

QVariantMap sheet(bool english);
// {value, title} of the source-language picker: "auto", then seven language codes.
QVariantList sourceOptions(bool english);
// {value, title} of the export languages: Chinese, English, both.
QVariantList languageOptions();

} // namespace halvo::pages::ShotListTexts
