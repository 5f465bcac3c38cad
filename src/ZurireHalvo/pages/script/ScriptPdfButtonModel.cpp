#include "ScriptPdfButtonModel.h"

#include "ScriptFiles.h"
#include "ScriptTexts.h"
#include "model/Text.h"

namespace halvo::pages {

void ScriptPdfButtonModel::setProjectText(const QString &id)
{
    const Uuid next = parseId(id).value_or(Uuid());
    if (next == m_project && !id.isEmpty())
        return;
    m_project = next;
    Q_EMIT projectChanged();
    notify();
}

void ScriptPdfButtonModel::refresh()
{
    const Project *p = store() ? ScriptFiles::findProject(*store(), m_project) : nullptr;
    m_available = p && p->scriptDocument && !Text::isBlank(p->scriptDocument->text);
}

QVariantList ScriptPdfButtonModel::headingOptions() { return ScriptTexts::headingOptions(); }

QVariantMap ScriptPdfButtonModel::texts() const { return ScriptTexts::exportButton(english()); }

void ScriptPdfButtonModel::setHeadingLanguage(int value)
{
    const bool englishHeadings = value == 1;
    if (englishHeadings == m_headingEnglish)
        return;
    m_headingEnglish = englishHeadings;
    Q_EMIT headingLanguageChanged();
}

void ScriptPdfButtonModel::press()
{
    setHeadingLanguage(english() ? 1 : 0);
    setOptions(true);
}

bool ScriptPdfButtonModel::continueExport()
{
    const PDFLanguage language = m_headingEnglish ? PDFLanguage::english : PDFLanguage::chinese;
    return store() && ScriptFiles::savePdf(*store(), m_project, language, [this] { setOptions(false); });
}

void ScriptPdfButtonModel::setOptions(bool shown)
{
    if (shown == m_options)
        return;
    m_options = shown;
    Q_EMIT optionsChanged();
}

} // namespace halvo::pages
