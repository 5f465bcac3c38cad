#pragma once

#include <QString>
#include <QVariantMap>

// The fixed texts of the related-files page, its form, its preview and the two browsers,
// English or Chinese.
namespace halvo::pages::RelatedTexts {

QVariantMap page(bool english);
QVariantMap form(bool english);
QVariantMap preview(bool english);
QVariantMap folder(bool english);
QVariantMap web(bool english);

// "Added <count>. Existing references were skipped."
QString added(int count, bool english);
QString relinked(bool english);
QString invalidLink(bool english);
QString duplicate(bool english);
QString saveFailed(bool english);
QString openFailed(bool english);
QString revealFailed(bool english);
// The web preview's refusal of a link that is no web page; both languages in one text.
QString refusedScheme();
// "<count> not linked: …": chosen items whose names are not UTF-8 text.
QString notText(int count, bool english);
// The row menu's accessible name for a reference.
QString rowMenu(const QString &name, bool english);

} // namespace halvo::pages::RelatedTexts
