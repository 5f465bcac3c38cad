#include "documents/ShotListContent.h"

#include "model/HalvoError.h"
#include "model/Json.h"
#include "model/Text.h"

#include <QChar>
#include <QList>
#include <QString>

namespace halvo {

std::optional<ShotListLanguage> ShotListLanguage::fromRawValue(std::string_view raw)
{
    if (raw == "chinese")
        return ShotListLanguage(chinese);
    if (raw == "english")
        return ShotListLanguage(english);
    if (raw == "bilingual")
        return ShotListLanguage(bilingual);
    return std::nullopt;
}

std::string ShotListLanguage::rawValue() const
{
    switch (m_case) {
    case chinese: return "chinese";
    case english: return "english";
    case bilingual: break;
    }
    return "bilingual";
}

std::string ShotListLanguage::toJson() const { return encodeJson(JsonValue(rawValue())); }

ShotListLanguage ShotListLanguage::fromJson(std::string_view json)
{
    const JsonValue value = parseJson(json);
    if (value.is_string())
        if (const auto language = fromRawValue(value.get<std::string>()))
            return *language;
    throw DecodingError("ShotListLanguage: expected \"chinese\", \"english\" or \"bilingual\"");
}

std::string ShotListLanguage::title() const
{
    switch (m_case) {
    case chinese: return "中文";
    case english: return "English";
    case bilingual: break;
    }
    return "中文 / English";
}

std::vector<std::string> ShotListLanguage::targets() const
{
    switch (m_case) {
    case chinese: return {"zh"};
    case english: return {"en"};
    case bilingual: break;
    }
    return {"zh", "en"};
}

std::string ShotListLanguage::label(std::string_view zh, std::string_view en) const
{
    switch (m_case) {
    case chinese: return std::string(zh);
    case english: return std::string(en);
    case bilingual: break;
    }
    return std::string(zh) + " / " + std::string(en);
}

ShotListContent::ShotListContent(Project project, ShotListLanguage language, bool includeImages)
    : project(std::move(project)), language(language), includeImages(includeImages)
{
}

std::string ShotListContent::key(const Uuid &id, std::string_view field)
{
    std::string text = id.text();
    for (char &c : text)
        if (c >= 'A' && c <= 'F')
            c = char(c - 'A' + 'a');
    return text + ":" + std::string(field);
}

std::string ShotListContent::resultKey(std::string_view id, std::string_view target)
{
    return std::string(id) + ":" + std::string(target);
}

namespace {

// Not blank, and at least one letter or combining mark somewhere.
bool translatable(const std::string &source)
{
    if (Text::isBlank(source))
        return false;
    for (char32_t scalar : QString::fromStdString(source).toUcs4())
        if (QChar::isLetter(scalar) || QChar::isMark(scalar))
            return true;
    return false;
}

} // namespace

std::vector<ShotListText> ShotListContent::texts() const
{
    std::vector<ShotListText> result;
    auto add = [&](const Uuid &id, std::string_view field, std::string context, const std::string &source) {
        if (translatable(source))
            result.push_back({key(id, field), std::move(context), source});
    };
    add(project.id, "title", "Project", project.title);
    for (const Act &act : project.acts) {
        add(act.id, "title", "Act", act.title);
        for (const Shot &shot : act.shots) {
            const std::string prefix = act.title + " · " + shot.code + " · ";
            add(shot.id, "title", prefix + "title", shot.title);
            add(shot.id, "description", prefix + "description", shot.description);
            add(shot.id, "framing", prefix + "framing", shot.framing);
            add(shot.id, "movement", prefix + "movement", shot.movement);
            add(shot.id, "soundDescription", prefix + "soundDescription", shot.soundDescription);
            const auto actions = shot.actions();
            for (std::size_t i = 0; i < actions.size(); ++i)
                add(actions[i].id, "description", prefix + "Action " + std::to_string(i + 1), actions[i].description);
        }
    }
    return result;
}

std::string ShotListContent::value(const Uuid &id, std::string_view field, const std::string &original) const
{
    const std::string textID = key(id, field);
    auto form = [&](std::string_view target) -> const std::string & {
        const auto found = translations.find(resultKey(textID, target));
        return found == translations.end() ? original : found->second;
    };
    switch (language.value()) {
    case ShotListLanguage::chinese: return form("zh");
    case ShotListLanguage::english: return form("en");
    case ShotListLanguage::bilingual: break;
    }
    const std::string &zh = form("zh");
    const std::string &en = form("en");
    return zh == en ? zh : zh + "\n" + en;
}

} // namespace halvo
