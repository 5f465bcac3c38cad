#pragma once

// On-device translation as the shot-list export uses it: a language recognizer, a per-pair
// availability answer, and one batch per job whose answers arrive later, on the main thread, in
// any order, each tagged with its request's client identifier. The application ships no
// provider; tests install one.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace halvo::pages {

struct TranslationRequest {
    std::string sourceText;
    std::string clientIdentifier;
};

// How a batch ended: normally, cancelled by the provider, or with an error text.
struct TranslationEnd {
    enum Kind { finished, cancelled, failed };
    Kind kind = finished;
    std::string error;
};

struct TranslationHandlers {
    // One answer; a response without a client identifier carries none.
    std::function<void(const std::string &targetText, const std::optional<std::string> &clientIdentifier)> response;
    // Called once, after the last answer.
    std::function<void(const TranslationEnd &)> ended;
};

// One batch being worked on; destroying it cancels the work, after which no handler runs.
class TranslationTask {
public:
    virtual ~TranslationTask() = default;
};

class Translator {
public:
    enum class Availability { installed, supported, unsupported };

    virtual ~Translator() = default;
    // The dominant language code of the text, or none when it cannot be told.
    virtual std::optional<std::string> dominantLanguage(const std::string &text) const = 0;
    virtual Availability status(const std::string &source, const std::string &target) const = 0;
    // Prepares the pair (a provider may download what it needs) and translates the batch.
    virtual std::unique_ptr<TranslationTask> translate(const std::string &source, const std::string &target,
                                                       std::vector<TranslationRequest> requests,
                                                       TranslationHandlers handlers) = 0;

    // The provider of this process; none in the application.
    static std::shared_ptr<Translator> installed();
    static void install(std::shared_ptr<Translator> translator);
};

} // namespace halvo::pages
