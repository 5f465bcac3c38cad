#pragma once

#include "StorePageModel.h"

namespace halvo::pages {

// The project overview's script PDF button: enabled while the project's script has a body; a
// press opens the options with the heading language of the interface; continuing saves, renders
// and asks where to save the PDF. The options stay open when the save or the render failed.
class ScriptPdfButtonModel : public StorePageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString projectID READ projectText WRITE setProjectText NOTIFY projectChanged)
    Q_PROPERTY(bool available READ available NOTIFY changed)
    Q_PROPERTY(bool options READ options NOTIFY optionsChanged)
    // 0: Chinese headings, 1: English.
    Q_PROPERTY(int headingLanguage READ headingLanguage WRITE setHeadingLanguage NOTIFY headingLanguageChanged)
    Q_PROPERTY(QVariantList headingOptions READ headingOptions CONSTANT)
public:
    explicit ScriptPdfButtonModel(QObject *parent = nullptr) : StorePageModel(parent) { }

    QString projectText() const { return idText(m_project); }
    void setProjectText(const QString &id);
    bool available() const { return m_available; }
    bool options() const { return m_options; }
    int headingLanguage() const { return m_headingEnglish ? 1 : 0; }
    void setHeadingLanguage(int value);
    static QVariantList headingOptions();
    QVariantMap texts() const override;

    Q_INVOKABLE void press();
    Q_INVOKABLE void cancel() { setOptions(false); }
    // "Continue to save PDF": true when a file was written.
    Q_INVOKABLE bool continueExport();

Q_SIGNALS:
    void projectChanged();
    void optionsChanged();
    void headingLanguageChanged();

protected:
    void refresh() override;

private:
    void setOptions(bool shown);

    Uuid m_project;
    bool m_available = false;
    bool m_options = false;
    bool m_headingEnglish = false;
};

} // namespace halvo::pages
