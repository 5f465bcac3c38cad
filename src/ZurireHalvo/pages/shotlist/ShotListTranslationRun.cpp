#include "ShotListTranslationRun.h"

#include <QString>

#include <algorithm>
#include <set>

namespace halvo::pages {

namespace {

std::optional<std::string> sourceCode(const ShotListText &text, const std::string &source,
                                      const ShotListTranslationRun::Recognizer &recognize)
{
    std::optional<std::string> code = source == "auto" ? (recognize ? recognize(text.source) : std::nullopt)
                                                       : std::optional<std::string>(source);
    if (code && code->starts_with("zh"))
        code = "zh";
    if (code && code->empty())
        code.reset();
    return code;
}

} // namespace

std::optional<ShotTranslationOutcome> ShotListTranslationRun::outcome(const std::string &key) const
{
    const auto found = m_outcomes.find(key);
    return found == m_outcomes.end() ? std::nullopt : std::optional(found->second);
}

int ShotListTranslationRun::completed() const
{
    return static_cast<int>(std::count_if(m_outcomes.begin(), m_outcomes.end(),
                                          [](const auto &entry) { return entry.second.completed(); }));
}

void ShotListTranslationRun::start(const ShotListContent &content, const std::string &source,
                                   const Recognizer &recognize)
{
    if (running())
        return;
    const std::vector<ShotListText> texts = content.texts();
    const std::vector<std::string> targets = content.language.targets();
    std::set<std::string> keys;
    for (const ShotListText &text : texts)
        for (const std::string &target : targets)
            keys.insert(ShotListContent::resultKey(text.id, target));
    std::erase_if(m_outcomes,
                  [&](const auto &entry) { return !keys.contains(entry.first) || !entry.second.completed(); });
    m_total = static_cast<int>(keys.size());

    std::map<std::string, std::vector<ShotListText>> groups;
    for (const ShotListText &text : texts) {
        const std::optional<std::string> from = sourceCode(text, source, recognize);
        for (const std::string &target : targets) {
            const std::string key = ShotListContent::resultKey(text.id, target);
            if (m_outcomes.contains(key))
                continue;
            if (!from)
                m_outcomes[key] = {ShotTranslationOutcome::failed, undetected};
            else if (*from == target)
                m_outcomes[key] = {ShotTranslationOutcome::unchanged, text.source};
            else
                groups[*from + "|" + target].push_back(text);
        }
    }
    queue(std::move(groups));
}

void ShotListTranslationRun::queue(std::map<std::string, std::vector<ShotListText>> groups)
{
    m_jobs.clear();
    for (auto &[group, texts] : groups) { // a std::map runs in ascending key order
        const std::size_t bar = group.find('|');
        for (std::size_t from = 0; from < texts.size(); from += jobSize) {
            const auto first = texts.begin() + static_cast<std::ptrdiff_t>(from);
            const auto last = texts.begin() + static_cast<std::ptrdiff_t>(std::min(texts.size(), from + jobSize));
            m_jobs.push_back({Uuid::random(), group.substr(0, bar), group.substr(bar + 1), {first, last}});
        }
    }
}

void ShotListTranslationRun::receive(const std::string &text, const std::string &id, const Uuid &job)
{
    const ShotListTranslationJob *current = this->job();
    if (!current || current->id != job)
        return;
    if (std::none_of(current->texts.begin(), current->texts.end(), [&](const ShotListText &t) { return t.id == id; }))
        return;
    if (QString::fromStdString(text).trimmed().isEmpty())
        return;
    m_outcomes[ShotListContent::resultKey(id, current->target)] = {ShotTranslationOutcome::translated, text};
}

void ShotListTranslationRun::end(const Uuid &job, const std::optional<std::string> &error)
{
    const ShotListTranslationJob *current = this->job();
    if (!current || current->id != job)
        return;
    for (const ShotListText &text : current->texts) {
        ShotTranslationOutcome &slot = m_outcomes[ShotListContent::resultKey(text.id, current->target)];
        if (!slot.completed())
            slot = {ShotTranslationOutcome::failed, error.value_or(noResult)};
    }
    m_jobs.pop_front();
}

void ShotListTranslationRun::cancel()
{
    for (const ShotListTranslationJob &job : m_jobs)
        for (const ShotListText &text : job.texts) {
            ShotTranslationOutcome &slot = m_outcomes[ShotListContent::resultKey(text.id, job.target)];
            if (!slot.completed())
                slot = {ShotTranslationOutcome::cancelled, {}};
        }
    m_jobs.clear();
}

void ShotListTranslationRun::reset()
{
    cancel();
    m_outcomes.clear();
    m_total = 0;
}

} // namespace halvo::pages
