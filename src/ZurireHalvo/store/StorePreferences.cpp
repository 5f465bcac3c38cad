// The interface language and appearance of a store.
#include "store/StorePreferences.h"

#include "store/HalvoStore.h"

#include <QSettings>

namespace halvo {

namespace {

const char *languageKey = "HalvoLanguage";
const char *appearanceKey = "HalvoAppearance";

} // namespace

void StorePreferences::read(const QSettings &settings)
{
    m_language = settings.value(languageKey, QStringLiteral("zh")).toString().toStdString();
    m_appearance = settings.value(appearanceKey, QStringLiteral("system")).toString().toStdString();
}

void StorePreferences::setLanguage(const std::string &language)
{
    if (m_language != language) {
        m_language = language;
        Q_EMIT languageChanged();
    }
    m_store.platform().settings->setValue(languageKey, QString::fromStdString(language));
}

void StorePreferences::setAppearance(const std::string &appearance)
{
    if (m_appearance != appearance) {
        m_appearance = appearance;
        Q_EMIT appearanceChanged();
    }
    m_store.platform().settings->setValue(appearanceKey, QString::fromStdString(appearance));
}

} // namespace halvo
