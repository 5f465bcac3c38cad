#include "ShotListExportModel.h"

#include "ShotListFiles.h"
#include "ShotListSystemTranslation.h"
#include "ShotListTexts.h"
#include "documents/DocumentImage.h"
#include "documents/ShotListDocument.h"

namespace halvo::pages {

ShotListExportModel::ShotListExportModel(QObject *parent) : StorePageModel(parent)
{
    connect(this, &StorePageModel::changed, this, &ShotListExportModel::stateChanged);
}

ShotListExportModel::~ShotListExportModel() = default;

QString ShotListExportModel::title() const { return m_project ? QString::fromStdString(m_project->title) : QString(); }

QVariantMap ShotListExportModel::texts() const { return ShotListTexts::sheet(english()); }

QVariantList ShotListExportModel::languageOptions() { return ShotListTexts::languageOptions(); }

QVariantList ShotListExportModel::sourceOptions() const { return ShotListTexts::sourceOptions(english()); }

bool ShotListExportModel::present(const QString &projectID)
{
    const std::optional<Uuid> id = parseId(projectID);
    if (!store() || !id || !store()->flush())
        return false;
    std::optional<Project> fresh = store()->project(*id);
    if (!fresh)
        return false;
    close();
    m_project = std::move(fresh);
    m_language = ShotListLanguage::bilingual;
    m_images = true;
    m_translate = false;
    m_source = "auto";
    m_allowOriginal = false;
    m_run = {};
    m_error.clear();
    m_translator = Translator::installed();
    Q_EMIT openChanged();
    Q_EMIT stateChanged();
    return true;
}

void ShotListExportModel::close()
{
    m_run.cancel();
    syncHost();
    setPreview(std::nullopt);
    if (!m_project)
        return;
    m_project.reset();
    Q_EMIT openChanged();
    Q_EMIT stateChanged();
}

void ShotListExportModel::setLanguage(int value)
{
    const auto next = ShotListLanguage(static_cast<ShotListLanguage::Case>(value));
    if (value < 0 || value >= int(ShotListLanguage::allCases.size()) || next == m_language) {
        Q_EMIT stateChanged();
        return;
    }
    m_language = next;
    resetTranslation();
}

void ShotListExportModel::setSource(const QString &value)
{
    if (value.toStdString() == m_source) {
        Q_EMIT stateChanged();
        return;
    }
    m_source = value.toStdString();
    resetTranslation();
}

void ShotListExportModel::resetTranslation()
{
    m_run.reset();
    m_allowOriginal = false;
    runChanged();
}

void ShotListExportModel::setImages(bool value)
{
    m_images = value;
    Q_EMIT stateChanged();
}

void ShotListExportModel::setTranslate(bool value)
{
    if (value != m_translate && (m_translator || !value) && !m_run.running()) {
        m_translate = value;
        m_allowOriginal = false;
    }
    Q_EMIT stateChanged();
}

void ShotListExportModel::setAllowOriginal(bool value)
{
    m_allowOriginal = value && offersContinue();
    Q_EMIT stateChanged();
}

ShotListContent ShotListExportModel::content() const
{
    ShotListContent content(m_project.value_or(Project()), m_language, m_images);
    if (m_translate)
        for (const auto &[key, outcome] : m_run.outcomes())
            if (outcome.completed())
                content.translations[key] = outcome.text;
    return content;
}

bool ShotListExportModel::ready() const
{
    if (!m_project || m_run.running())
        return false;
    return !m_translate || content().texts().empty() || m_run.finished() || m_allowOriginal;
}

void ShotListExportModel::startTranslation()
{
    if (!m_project || !m_translator || !m_translate)
        return;
    m_allowOriginal = false;
    const std::shared_ptr<Translator> translator = m_translator;
    m_run.start(content(), m_source,
                [translator](const std::string &text) { return translator->dominantLanguage(text); });
    runChanged();
}

void ShotListExportModel::cancelTranslation()
{
    m_run.cancel();
    runChanged();
}

void ShotListExportModel::runChanged()
{
    syncHost();
    Q_EMIT stateChanged();
}

// One host for the current job; a host whose job went away is let go (cancelling its batch).
void ShotListExportModel::syncHost()
{
    const ShotListTranslationJob *job = m_run.job();
    if (m_host && (!job || m_host->jobID() != job->id)) {
        m_host->release();
        m_host = nullptr;
    }
    if (m_host || !job || !m_translator)
        return;
    ShotListSystemTranslation::Callbacks callbacks;
    callbacks.receive = [this](const std::string &text, const std::string &id, const Uuid &jobID) {
        m_run.receive(text, id, jobID);
        runChanged();
    };
    callbacks.end = [this](const Uuid &jobID, const std::optional<std::string> &error) {
        m_run.end(jobID, error);
        runChanged();
    };
    m_host = new ShotListSystemTranslation(m_translator, *job, std::move(callbacks), this);
}

void ShotListExportModel::makePreview()
{
    if (!ready())
        return;
    try {
        std::string bytes = ShotListDocument::render(content(), mediaFolderReader(store()->root()));
        m_error.clear();
        Q_EMIT stateChanged();
        setPreview(ShotListPreviewItem{QUuid::createUuid(), std::move(bytes), title()});
    } catch (const std::exception &e) {
        m_error = QString::fromUtf8(e.what());
        Q_EMIT stateChanged();
    }
}

// A new preview writes its temporary copy at once; a failure there is the preview's error.
void ShotListExportModel::setPreview(std::optional<ShotListPreviewItem> item)
{
    if (!item && !m_preview)
        return;
    m_preview = std::move(item);
    m_previewError.clear();
    if (m_preview)
        m_previewError = ShotListFiles::writePreview(m_preview->id, m_preview->data).error.value_or(QString());
    Q_EMIT previewChanged();
}

void ShotListExportModel::closePreview() { setPreview(std::nullopt); }

QByteArray ShotListExportModel::previewData() const
{
    return m_preview ? QByteArray::fromStdString(m_preview->data) : QByteArray();
}

bool ShotListExportModel::savePreview()
{
    if (!m_preview || !store())
        return false;
    const ShotListFiles::Written written = ShotListFiles::save(store()->platform().panels.get(), m_preview->title,
                                                               m_preview->data);
    if (written.error) {
        m_previewError = *written.error;
        Q_EMIT previewChanged();
    }
    return written.path.has_value();
}

} // namespace halvo::pages
