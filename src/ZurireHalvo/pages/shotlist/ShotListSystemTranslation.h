#pragma once

// The host of one translation job: asks the provider whether the pair is supported, sends the
// job's texts as one batch and hands every answer and the end to the run's callbacks. Destroying
// the host cancels its batch.

#ifndef Q_MOC_RUN // moc cannot read the standard library's concepts
#include "ShotListTranslationRun.h"
#include "Translator.h"
#endif

#include <QObject>

#include <memory>

namespace halvo::pages {

class ShotListSystemTranslation : public QObject {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void(const std::string &text, const std::string &id, const Uuid &job)> receive;
        std::function<void(const Uuid &job, const std::optional<std::string> &error)> end;
    };
    static inline const std::string cancelledText =
        "Translation was cancelled. Retry unfinished fields or explicitly continue with originals.";

    ShotListSystemTranslation(std::shared_ptr<Translator> translator, ShotListTranslationJob job, Callbacks callbacks,
                              QObject *parent = nullptr);
    const Uuid &jobID() const { return m_job.id; }
    // The job went away: nothing more reaches the run, and the batch is cancelled when the host
    // is deleted.
    void release()
    {
        m_over = true;
        deleteLater();
    }

private:
    void begin();
    void finish(const TranslationEnd &end);

    std::shared_ptr<Translator> m_translator;
    ShotListTranslationJob m_job;
    Callbacks m_callbacks;
    std::unique_ptr<TranslationTask> m_task;
    bool m_over = false;
};

} // namespace halvo::pages
