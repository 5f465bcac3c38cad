#pragma once

#include <QObject>
#include <QString>
#include <QTranslator>

#include <memory>

namespace halvo::shell {

class ShellStore;

// Qt's own texts (file panels, standard buttons, text field menus) in the interface language:
// Qt's catalogue for Chinese is installed while the language is Chinese, none for English.
class QtTranslations : public QObject {
    Q_OBJECT
public:
    explicit QtTranslations(ShellStore &store, QObject *parent = nullptr);
    ~QtTranslations() override;

    // The catalogue's folder; Qt's own by default.
    static QString &folder();

private:
    void follow();

    ShellStore &m_store;
    std::string m_language;
    std::unique_ptr<QTranslator> m_translator;
};

} // namespace halvo::shell
