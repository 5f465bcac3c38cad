#include "ScriptWorkspaceModel.h"

#include "ScriptFiles.h"
#include "model/Text.h"

#include <algorithm>

namespace halvo::pages {

ScriptWorkspaceModel::ScriptWorkspaceModel(QObject *parent) : StorePageModel(parent)
{
    // A save that found nothing to write announces nothing: look again while one is under way.
    m_statusPoll.setSingleShot(true);
    m_statusPoll.setInterval(StoreSaving::delayMilliseconds);
    connect(&m_statusPoll, &QTimer::timeout, this, &ScriptWorkspaceModel::statusChanged);
    connect(this, &ScriptWorkspaceModel::statusChanged, this, [this] {
        if (saveState() == SaveState::saving)
            m_statusPoll.start();
    });
    connect(this, &StorePageModel::storeChanged, this, &ScriptWorkspaceModel::watchStore);
    connect(&m_import, &ScriptImportFlow::busyChanged, this, &ScriptWorkspaceModel::importStateChanged);
}

void ScriptWorkspaceModel::watchStore()
{
    m_watch.clear();
    HalvoStore *s = store();
    m_import.attach(s, m_project);
    m_originals.attach(s, m_project);
    if (!s)
        return;
    m_watch.on(*s, StoreWatch::library | StoreWatch::loadFailed | StoreWatch::language, this,
               &ScriptWorkspaceModel::statusChanged);
    m_watch.add(connect(s, &HalvoStore::savedLibraryChanged, this, &ScriptWorkspaceModel::statusChanged));
    for (auto signal : {&StoreSaving::failedChanged, &StoreSaving::savedAtChanged})
        m_watch.add(connect(&s->saving(), signal, this, &ScriptWorkspaceModel::statusChanged));
    m_watch.on(*s, StoreWatch::sharing, this, [this] { notify(); });
    Q_EMIT statusChanged();
}

void ScriptWorkspaceModel::setProjectText(const QString &id)
{
    const Uuid next = parseId(id).value_or(Uuid());
    if (next == m_project && !id.isEmpty())
        return;
    m_project = next;
    m_import.attach(store(), m_project);
    m_originals.attach(store(), m_project);
    Q_EMIT projectChanged();
    notify();
}

void ScriptWorkspaceModel::refresh()
{
    ++m_refreshes;
    static const ProjectScript none;
    const HalvoStore *s = store();
    const Project *p = s ? ScriptFiles::findProject(*s, m_project) : nullptr;
    const ProjectScript &script = p && p->scriptDocument ? *p->scriptDocument : none;
    m_title = QString::fromStdString(script.title);
    m_text = QString::fromStdString(script.text);
    m_bodyEmpty = Text::isBlank(script.text);
    m_source.clear();
    const auto &kept = script.originals;
    const auto source = std::find_if(kept.begin(), kept.end(), [&](const ScriptOriginal &o) {
        return script.sourceKey && o.key == *script.sourceKey;
    });
    if (source != kept.end())
        m_source = ScriptTexts::sourceLabel(QString::fromStdString(source->name), english());
    const bool wasEnabled = importEnabled();
    m_editable = !s || s->sharing().canEdit(m_project);
    if (wasEnabled != importEnabled())
        Q_EMIT importStateChanged();
    m_originals.update(script);
    m_import.refreshShown();
}

ScriptWorkspaceModel::SaveState ScriptWorkspaceModel::saveState() const
{
    const HalvoStore *s = store();
    if (!s)
        return SaveState::saved;
    if (s->saving().failed())
        return SaveState::failed;
    // A scheduled or running save means unsaved edits; only then is the whole library compared.
    if (s->saving().pending() || s->saving().running() || s->hasUnsavedChanges())
        return SaveState::saving;
    return SaveState::saved;
}

void ScriptWorkspaceModel::setHeadingLanguage(int value)
{
    const bool englishHeadings = value == 1;
    if (englishHeadings == m_headingEnglish)
        return;
    m_headingEnglish = englishHeadings;
    Q_EMIT headingLanguageChanged();
}

void ScriptWorkspaceModel::write(const std::function<void(ProjectScript &)> &change)
{
    const quint64 before = m_refreshes;
    if (HalvoStore *s = store())
        s->updateProject(m_project, [&](Project &p) {
            ProjectScript script = p.scriptDocument.value_or(ProjectScript());
            change(script);
            p.scriptDocument = std::move(script);
        });
    // A refused write changed nothing: announce the stored text again so the field snaps back.
    if (m_refreshes == before)
        notify();
}

void ScriptWorkspaceModel::setTitle(const QString &title)
{
    write([v = title.toStdString()](ProjectScript &s) { s.title = v; });
}

void ScriptWorkspaceModel::setText(const QString &text)
{
    write([v = text.toStdString()](ProjectScript &s) { s.text = v; });
}

void ScriptWorkspaceModel::save()
{
    if (store())
        store()->flush();
}

void ScriptWorkspaceModel::appeared() { setHeadingLanguage(english() ? 1 : 0); }

bool ScriptWorkspaceModel::exportScript()
{
    const PDFLanguage language = m_headingEnglish ? PDFLanguage::english : PDFLanguage::chinese;
    return store() && ScriptFiles::savePdf(*store(), m_project, language);
}

} // namespace halvo::pages
