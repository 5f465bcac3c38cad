#include "ShotListSystemTranslation.h"

#include <QTimer>

namespace halvo::pages {

namespace {

std::shared_ptr<Translator> &provider()
{
    static std::shared_ptr<Translator> installed;
    return installed;
}

} // namespace

std::shared_ptr<Translator> Translator::installed() { return provider(); }

void Translator::install(std::shared_ptr<Translator> translator) { provider() = std::move(translator); }

ShotListSystemTranslation::ShotListSystemTranslation(std::shared_ptr<Translator> translator, ShotListTranslationJob job,
                                                     Callbacks callbacks, QObject *parent)
    : QObject(parent), m_translator(std::move(translator)), m_job(std::move(job)), m_callbacks(std::move(callbacks))
{
    // Started from the event loop, so the run is never changed inside the call that made the host.
    QTimer::singleShot(0, this, &ShotListSystemTranslation::begin);
}

void ShotListSystemTranslation::begin()
{
    if (m_over)
        return;
    if (m_translator->status(m_job.source, m_job.target) == Translator::Availability::unsupported) {
        finish({TranslationEnd::failed,
                "Unsupported source / target language pair: " + m_job.source + " → " + m_job.target});
        return;
    }
    std::vector<TranslationRequest> requests;
    for (const ShotListText &text : m_job.texts)
        requests.push_back({text.source, text.id});
    TranslationHandlers handlers;
    handlers.response = [this](const std::string &text, const std::optional<std::string> &id) {
        if (!m_over && id)
            m_callbacks.receive(text, *id, m_job.id);
    };
    handlers.ended = [this](const TranslationEnd &end) { finish(end); };
    m_task = m_translator->translate(m_job.source, m_job.target, std::move(requests), std::move(handlers));
}

void ShotListSystemTranslation::finish(const TranslationEnd &end)
{
    if (m_over)
        return;
    m_over = true;
    std::optional<std::string> error;
    if (end.kind == TranslationEnd::cancelled)
        error = cancelledText;
    else if (end.kind == TranslationEnd::failed)
        error = end.error;
    m_callbacks.end(m_job.id, error);
}

} // namespace halvo::pages
