#pragma once

#include <QObject>
#include <QString>

#include <string>

class QSettings;

namespace halvo {

class HalvoStore;

// The interface preferences of one store: the language ("zh", "en", …) and the appearance
// ("system", "light", "dark"), each remembered in the platform's settings when it is set. The
// store owns it and reads the remembered values before it chooses its folder. Signals fire only
// when a value changes.
class StorePreferences final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString language READ languageText WRITE setLanguageText NOTIFY languageChanged)
    Q_PROPERTY(QString appearance READ appearanceText WRITE setAppearanceText NOTIFY appearanceChanged)

public:
    explicit StorePreferences(HalvoStore &store) : m_store(store) { }

    const std::string &language() const { return m_language; }
    void setLanguage(const std::string &language);
    const std::string &appearance() const { return m_appearance; }
    void setAppearance(const std::string &appearance);
    bool english() const { return m_language == "en"; }

    // Takes the remembered values without notifying, before anyone listens.
    void read(const QSettings &settings);

    // Qt property forms.
    QString languageText() const { return QString::fromStdString(m_language); }
    void setLanguageText(const QString &v) { setLanguage(v.toStdString()); }
    QString appearanceText() const { return QString::fromStdString(m_appearance); }
    void setAppearanceText(const QString &v) { setAppearance(v.toStdString()); }

Q_SIGNALS:
    void languageChanged();
    void appearanceChanged();

private:
    HalvoStore &m_store;
    std::string m_language = "zh";
    std::string m_appearance = "system";
};

} // namespace halvo
