#include "QtTranslations.h"

#include "ShellStore.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace halvo::shell {

QtTranslations::QtTranslations(ShellStore &store, QObject *parent) : QObject(parent), m_store(store)
{
    follow();
    connect(&store, &ShellStore::stateChanged, this, &QtTranslations::follow);
}

QtTranslations::~QtTranslations()
{
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
}

QString &QtTranslations::folder()
{
    static QString path = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    return path;
}

void QtTranslations::follow()
{
    const std::string language = m_store.language();
    if (language == m_language)
        return;
    m_language = language;
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }
    if (m_store.english())
        return;
    auto translator = std::make_unique<QTranslator>();
    // "qt" names Qt's catalogue of catalogues (qtbase, qtdeclarative, ...).
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qt"), QStringLiteral("_"),
                         folder())) {
        QCoreApplication::installTranslator(translator.get());
        m_translator = std::move(translator);
    }
}

} // namespace halvo::shell
