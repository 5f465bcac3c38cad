#include "ScriptImportFlow.h"

#include "ScriptFiles.h"
#include "ScriptTexts.h"

#include <QTextBoundaryFinder>
#include <QThread>

#include <exception>
#include <memory>

namespace halvo::pages {

void ScriptImportFlow::attach(HalvoStore *store, const Uuid &projectID)
{
    if (store == m_store && projectID == m_project)
        return;
    m_store = store;
    m_project = projectID;
    setPreview(std::nullopt);
    Q_EMIT changed();
}

QString ScriptImportFlow::name() const
{
    return m_preview ? QString::fromStdString(m_preview->original.name) : QString();
}

QStringList ScriptImportFlow::warnings() const
{
    QStringList list;
    if (m_preview)
        for (const std::string &w : m_preview->warnings)
            list.append(QString::fromStdString(w));
    return list;
}

qsizetype ScriptImportFlow::characterCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString ScriptImportFlow::counts() const
{
    if (!m_preview || !m_store)
        return {};
    const QString current = QString::fromStdString(ScriptFiles::scriptOf(*m_store, m_project).text);
    return ScriptTexts::counts(characterCount(current), m_importedCount, english());
}

void ScriptImportFlow::setMode(int mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    Q_EMIT modeChanged();
}

QVariantList ScriptImportFlow::modeOptions() const
{
    QVariantList options;
    const QStringList titles = ScriptTexts::modeTitles(english());
    for (int i = 0; i < titles.size(); ++i)
        options.append(QVariantMap{{QStringLiteral("value"), i}, {QStringLiteral("title"), titles[i]}});
    return options;
}

bool ScriptImportFlow::confirmEnabled() const { return m_store && m_store->sharing().canEdit(m_project); }

void ScriptImportFlow::start()
{
    if (!m_store || m_busy)
        return;
    FilePanels *panels = m_store->platform().panels.get();
    const std::optional<QString> path = panels ? panels->open(FilePanels::Kind::scriptOpen) : std::nullopt;
    if (path && !path->isEmpty())
        read(*path);
}

void ScriptImportFlow::read(const QString &path)
{
    if (m_busy)
        return;
    setBusy(true);
    auto result = std::make_shared<ReadResult>();
    QThread *worker = QThread::create([path, result] {
        try {
            result->preview = ScriptImport::read(path);
        } catch (const std::exception &e) {
            result->error = e.what();
        }
    });
    connect(worker, &QThread::finished, this, [this, result] { finishRead(std::move(*result)); });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

void ScriptImportFlow::finishRead(ReadResult result)
{
    if (!result.preview) {
        if (m_store)
            m_store->notices().setError(result.error);
        setBusy(false);
        return;
    }
    const bool empty = !m_store || ScriptFiles::scriptOf(*m_store, m_project).text.empty();
    setPreview(std::move(result.preview));
    setMode(empty ? ScriptImportMode::appendText : ScriptImportMode::retainOriginalOnly);
    setBusy(false);
}

void ScriptImportFlow::confirm()
{
    if (!m_preview || !m_store)
        return;
    try {
        m_store->media().installScriptImport(*m_preview, m_project, m_mode);
    } catch (const std::exception &e) {
        m_store->notices().setError(std::string(e.what()));
        return;
    }
    setPreview(std::nullopt);
}

void ScriptImportFlow::cancel() { setPreview(std::nullopt); }

void ScriptImportFlow::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void ScriptImportFlow::setPreview(std::optional<ScriptImportPreview> preview)
{
    if (!preview && !m_preview)
        return;
    m_preview = std::move(preview);
    m_previewText = m_preview ? QString::fromStdString(m_preview->text) : QString();
    m_importedCount = characterCount(m_previewText);
    Q_EMIT pendingChanged();
    Q_EMIT changed();
}

} // namespace halvo::pages
