#pragma once

// The translation state of one shot-list export: per text and target the outcome, and the queue
// of jobs (texts of one language pair, at most 24 each) still to be translated. Completed
// results are never overwritten; answers of a job that is no longer current change nothing.

#include "documents/ShotListContent.h"
#include "model/Uuid.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace halvo::pages {

struct ShotTranslationOutcome {
    enum Case { translated, unchanged, failed, cancelled };
    Case kind = failed;
    std::string text; // translated or original text, or the failure's reason

    bool completed() const { return kind == translated || kind == unchanged; }
    friend bool operator==(const ShotTranslationOutcome &, const ShotTranslationOutcome &) = default;
};

struct ShotListTranslationJob {
    Uuid id;
    std::string source;
    std::string target;
    std::vector<ShotListText> texts;
};

class ShotListTranslationRun {
public:
    // The dominant language of a text, or none.
    using Recognizer = std::function<std::optional<std::string>(const std::string &)>;
    static constexpr std::size_t jobSize = 24;

    static inline const std::string undetected = "Cannot detect source language. Choose it explicitly.";
    static inline const std::string noResult = "The translation service returned no result for this field.";

    // Plans a pass over the content's texts and targets: "auto" asks the recognizer per text.
    // Keeps completed results of keys still exported; does nothing while running.
    void start(const ShotListContent &content, const std::string &source, const Recognizer &recognize);
    void receive(const std::string &text, const std::string &id, const Uuid &job);
    void end(const Uuid &job, const std::optional<std::string> &error);
    void cancel();
    // Back to a new run: no outcomes, no total (after cancelling the queue).
    void reset();

    const std::map<std::string, ShotTranslationOutcome> &outcomes() const { return m_outcomes; }
    std::optional<ShotTranslationOutcome> outcome(const std::string &key) const;
    const std::deque<ShotListTranslationJob> &jobs() const { return m_jobs; }
    bool running() const { return !m_jobs.empty(); }
    int total() const { return m_total; }
    int completed() const;
    bool finished() const { return m_total > 0 && completed() == m_total && !running(); }
    const ShotListTranslationJob *job() const { return m_jobs.empty() ? nullptr : &m_jobs.front(); }

private:
    void queue(std::map<std::string, std::vector<ShotListText>> groups);

    std::map<std::string, ShotTranslationOutcome> m_outcomes;
    std::deque<ShotListTranslationJob> m_jobs;
    int m_total = 0;
};

} // namespace halvo::pages
