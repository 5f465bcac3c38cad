#include "SyncReview.h"

#include "model/Enums.h"
#include "model/Schedule.h"
#include "model/Text.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

namespace halvo {

namespace {

struct Pair {
    std::string_view english;
    std::string_view chinese;
};

std::string pick(const Pair &pair, bool english) { return std::string(english ? pair.english : pair.chinese); }

const std::map<std::string_view, Pair> &kindNames()
{
    static const std::map<std::string_view, Pair> names = {
        {"library", {"Library", "资料库"}},
        {"project", {"Project", "项目"}},
        {"act", {"Act", "幕"}},
        {"shot", {"Shot", "分镜"}},
        {"take", {"Take", "Take"}},
        {"sheet", {"Call sheet", "通告单"}},
        {"person", {"Call-sheet person", "通告人员"}},
        {"halvo", {"Halvo member", "剧组人员"}},
        {"cast", {"Cast member", "演员"}},
        {"related", {"Related file", "相关资料"}},
    };
    return names;
}

// Labels by member name; a few depend on the kind (looked up as "kind/member" first).
const std::map<std::string_view, Pair> &fieldLabels()
{
    static const std::map<std::string_view, Pair> labels = {
        {"project/title", {"Project name", "项目名称"}},
        {"project/notes", {"Project notes", "项目说明"}},
        {"project/defaults", {"Project defaults", "项目默认参数"}},
        {"halvo/role", {"Role", "职位"}},
        {"halvo/roles", {"Roles", "职位"}},
        {"person/role", {"Role", "职位"}},
        {"shot/description", {"Shot brief", "分镜内容"}},
        {"take/number", {"Take number", "Take 编号"}},
        {"actionRecords", {"Shot actions", "镜头操作"}},
        {"actor", {"Actor", "演员"}},
        {"bookmark", {"File bookmark", "文件书签"}},
        {"callTime", {"Call time", "到场时间"}},
        {"cameraFile", {"Camera file", "摄影文件名"}},
        {"cameraNumber", {"Camera roll", "摄影卡号"}},
        {"cancelled", {"Cancelled", "已取消"}},
        {"character", {"Character", "角色"}},
        {"code", {"Shot code", "镜号"}},
        {"conflictKey", {"Retained version", "保留版本"}},
        {"createdAt", {"Created", "创建时间"}},
        {"customRole", {"Custom role", "自定义职位"}},
        {"date", {"Date", "日期"}},
        {"description", {"Description", "描述"}},
        {"director", {"Director", "导演"}},
        {"directorEmailAddress", {"Director email", "导演邮箱"}},
        {"directorPersonNotes", {"Director notes", "导演备注"}},
        {"directorPhoneNumber", {"Director phone", "导演电话"}},
        {"durationMinutes", {"Duration (minutes)", "时长（分钟）"}},
        {"emailAddress", {"Email", "邮箱"}},
        {"fields", {"Call sheet details", "通告单内容"}},
        {"format", {"Format", "格式"}},
        {"framing", {"Framing", "景别"}},
        {"imageKey", {"Storyboard image", "分镜图片"}},
        {"isCast", {"Cast row", "演员行"}},
        {"kind", {"Kind", "类型"}},
        {"location", {"Location", "位置"}},
        {"makeup", {"Makeup", "化妆"}},
        {"mixerFile", {"Sound file", "录音文件名"}},
        {"movement", {"Camera movement", "运镜"}},
        {"name", {"Name", "姓名"}},
        {"notes", {"Notes", "备注"}},
        {"parameters", {"Camera parameters", "拍摄参数"}},
        {"personNotes", {"Contact notes", "联系人备注"}},
        {"phone", {"Phone", "电话"}},
        {"phoneNumber", {"Phone", "电话"}},
        {"priorityValue", {"Priority", "优先级"}},
        {"ready", {"Ready", "就绪时间"}},
        {"result", {"Take result", "拍摄结果"}},
        {"scheduledAt", {"Scheduled", "计划时间"}},
        {"scriptDocument", {"Script", "剧本"}},
        {"shootingOrder", {"Shot sequence", "拍摄顺序"}},
        {"soundDescription", {"Sound", "声音"}},
        {"soundMode", {"Sound mode", "录音方式"}},
        {"soundNumber", {"Sound take", "声音 Take"}},
        {"sourceID", {"Linked person", "关联人员"}},
        {"stars", {"Rating", "推荐"}},
        {"strokes", {"Storyboard drawing", "分镜草图"}},
        {"syncedContact", {"Synced contact", "同步联系方式"}},
        {"timeZoneID", {"Time zone", "时区"}},
        {"title", {"Title", "名称"}},
        {"version", {"Version", "版本"}},
        {"wardrobe", {"Wardrobe", "服装"}},
        // Child lists, for order paths.
        {"acts", {"Acts", "幕"}},
        {"shots", {"Shots", "分镜"}},
        {"takes", {"Takes", "Take"}},
        {"people", {"People", "人员"}},
        {"halvoMembers", {"Halvo members", "剧组人员"}},
        {"castMembers", {"Cast", "演员"}},
        {"callSheetRecords", {"Call sheets", "通告单"}},
        {"relatedFileRecords", {"Related files", "相关资料"}},
    };
    return labels;
}

std::string memberLabel(std::string_view kind, std::string_view member, bool english)
{
    const auto &labels = fieldLabels();
    const std::string scoped = std::string(kind) + "/" + std::string(member);
    if (const auto it = labels.find(scoped); it != labels.end())
        return pick(it->second, english);
    if (const auto it = labels.find(member); it != labels.end())
        return pick(it->second, english);
    return std::string(member);
}

const SyncValue *fieldOf(const SyncRecord &record, std::string_view path)
{
    const auto it = record.fields.find(std::string(path));
    return it == record.fields.end() ? nullptr : &it->second;
}

std::string stringField(const SyncRecord &record, std::string_view path)
{
    const SyncValue *value = fieldOf(record, path);
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

std::string numberText(const SyncValue &value)
{
    if (value.is_number_integer())
        return value.dump();
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.get<double>());
    return std::string(buffer, result.ptr);
}

std::string dateText(double seconds)
{
    const QDateTime time = Date{seconds}.toDateTime().toLocalTime();
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString();
}

std::string joinLines(const std::vector<std::string> &lines)
{
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i)
            out.push_back('\n');
        out += lines[i];
    }
    return out;
}

// The value of a path in its plain form, without knowledge of the field.
std::string plainText(const SyncValue &value, bool english)
{
    switch (value.type()) {
    case SyncValue::value_t::null: return {};
    case SyncValue::value_t::boolean: return value.get<bool>() ? (english ? "Yes" : "是") : (english ? "No" : "否");
    case SyncValue::value_t::string: return value.get<std::string>();
    case SyncValue::value_t::number_integer:
    case SyncValue::value_t::number_unsigned:
    case SyncValue::value_t::number_float: return numberText(value);
    case SyncValue::value_t::object: {
        std::vector<std::string> lines;
        for (const auto &[key, item] : value.items())
            lines.push_back(key + ": " + plainText(item, english));
        return joinLines(lines);
    }
    case SyncValue::value_t::array: {
        std::vector<std::string> lines;
        for (const auto &item : value)
            lines.push_back(item.is_structured() ? item.dump() : plainText(item, english));
        return joinLines(lines);
    }
    default: return {};
    }
}

template <class T>
std::string enumText(const SyncValue &value, std::optional<T> (*fromRaw)(std::string_view), bool english)
{
    if (value.is_string()) {
        if (const auto parsed = fromRaw(value.get_ref<const std::string &>()))
            return title(*parsed, english);
    }
    return plainText(value, english);
}

} // namespace

SyncReview::SyncReview(const Library &library, const std::vector<SyncOperation> &operations, bool english)
    : m_english(english)
{
    // Heads per (record, path): operations no other operation of the same path lists as parent.
    std::map<std::pair<Uuid, std::string>, std::vector<const SyncOperation *>> groups;
    std::map<Uuid, const SyncOperation *> seen;
    std::map<Uuid, const SyncOperation *> describing; // per record its smallest-id operation
    for (const auto &op : operations) {
        if (!seen.emplace(op.id, &op).second)
            continue;
        groups[{op.recordID, op.path}].push_back(&op);
        auto [it, inserted] = describing.try_emplace(op.recordID, &op);
        if (!inserted && op.id < it->second->id)
            it->second = &op;
    }
    for (const auto &[key, ops] : groups) {
        std::set<Uuid> superseded;
        for (const auto *op : ops)
            superseded.insert(op->parents.begin(), op->parents.end());
        const SyncOperation *first = nullptr;
        for (const auto *op : ops) {
            if (!superseded.contains(op->id) && (!first || op->id < first->id))
                first = op;
        }
        if (!first)
            continue;
        auto [it, inserted] = m_records.try_emplace(first->recordID);
        SyncRecord &record = it->second;
        if (inserted) {
            const SyncOperation *about = describing.at(first->recordID);
            record.id = about->recordID;
            record.projectID = about->projectID;
            record.parentID = about->parentID;
            record.kind = about->kind;
        }
        record.fields[key.second] = first->value;
    }
    try {
        for (auto &[id, record] : SyncGraph::flatten(library)) {
            auto [it, inserted] = m_records.try_emplace(id, record);
            if (inserted)
                continue;
            SyncRecord &target = it->second;
            target.projectID = record.projectID;
            target.parentID = record.parentID;
            target.kind = record.kind;
            for (auto &[path, value] : record.fields)
                target.fields[path] = std::move(value);
        }
    } catch (...) {
        // Only the logged records remain.
    }
}

std::string SyncReview::kindName(std::string_view kind, bool english)
{
    const auto &names = kindNames();
    const auto it = names.find(kind);
    return it == names.end() ? std::string(kind) : pick(it->second, english);
}

std::string SyncReview::recordName(const SyncRecord &record, bool english)
{
    const std::string_view kind = record.kind;
    std::string name;
    if (kind == "project" || kind == "act") {
        name = stringField(record, "/title");
    } else if (kind == "shot") {
        const std::string code(Text::trimmed(stringField(record, "/code")));
        const std::string title(Text::trimmed(stringField(record, "/title")));
        name = code.empty() || title.empty() ? code + title : code + " " + title;
    } else if (kind == "take") {
        const SyncValue *number = fieldOf(record, "/number");
        if (number && number->is_number_integer())
            name = "Take " + number->dump();
    } else if (kind == "cast") {
        name = stringField(record, "/character");
        const std::string actor = stringField(record, "/actor");
        if (!Text::isBlank(actor))
            name += " / " + actor;
    } else if (kind == "sheet") {
        const SyncValue *date = fieldOf(record, "/date");
        if (date && date->is_number()) {
            const QTimeZone zone = Calendar::zoneNamed(stringField(record, "/timeZoneID"));
            QDateTime time = Date{date->get<double>()}.toDateTime();
            time = zone.isValid() ? time.toTimeZone(zone) : time.toLocalTime();
            name = time.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        }
    } else if (kind == "halvo" || kind == "person" || kind == "related") {
        name = stringField(record, "/name");
    }
    if (Text::isBlank(name))
        return kindName(kind, english);
    return name;
}

std::string SyncReview::context(const Uuid &recordID) const
{
    std::vector<std::string> names;
    std::set<Uuid> visited;
    std::optional<Uuid> current = recordID;
    while (current && visited.insert(*current).second) {
        const auto it = m_records.find(*current);
        if (it == m_records.end())
            break;
        names.push_back(recordName(it->second, m_english));
        current = it->second.parentID;
    }
    std::string out;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (!out.empty())
            out += " › ";
        out += *name;
    }
    return out;
}

std::string SyncReview::fieldName(std::string_view path, const Uuid &recordID) const
{
    if (path == SyncPath::deleted || path == SyncPath::deleteEdit)
        return m_english ? "Deletion and edits" : "删除与修改";
    const auto it = m_records.find(recordID);
    const std::string_view kind = it == m_records.end() ? std::string_view() : it->second.kind;
    if (path.starts_with(SyncPath::orderPrefix)) {
        const std::string label = memberLabel(kind, path.substr(SyncPath::orderPrefix.size()), m_english);
        return (m_english ? "Order: " : "顺序：") + label;
    }
    if (path.starts_with("/"))
        return memberLabel(kind, path.substr(1), m_english);
    return std::string(path);
}

std::string SyncReview::text(const SyncValue &value, std::string_view path) const
{
    const bool english = m_english;
    if (path == SyncPath::deleted || path == SyncPath::deleteEdit) {
        if (value.is_boolean())
            return value.get<bool>() ? (english ? "Deleted" : "已删除") : (english ? "Kept" : "保留");
        return plainText(value, english);
    }
    if (path.starts_with(SyncPath::orderPrefix) && value.is_array()) {
        std::vector<std::string> lines;
        for (const auto &item : value) {
            const auto id = item.is_string() ? Uuid::parse(item.get_ref<const std::string &>()) : std::nullopt;
            const auto it = id ? m_records.find(*id) : m_records.end();
            lines.push_back(it != m_records.end() ? recordName(it->second, english) : plainText(item, english));
        }
        return joinLines(lines);
    }
    if ((path == "/createdAt" || path == "/scheduledAt" || path == "/date") && value.is_number())
        return dateText(value.get<double>());
    if (path == "/soundMode")
        return enumText(value, soundModeFromRaw, english);
    if (path == "/result")
        return enumText(value, takeResultFromRaw, english);
    if (path == "/priorityValue")
        return enumText(value, shotPriorityFromRaw, english);
    if (path == "/role" && value.is_string() && halvoRoleFromRaw(value.get_ref<const std::string &>()))
        return enumText(value, halvoRoleFromRaw, english);
    if (path == "/roles" && value.is_array()) {
        std::vector<std::string> lines;
        for (const auto &item : value)
            lines.push_back(enumText(item, halvoRoleFromRaw, english));
        return joinLines(lines);
    }
    if (path == "/parameters" && value.is_object() && value.contains("values"))
        return plainText(value["values"], english);
    if (path == "/strokes" && value.is_array()) {
        const std::string count = std::to_string(value.size());
        return english ? count + (value.size() == 1 ? " stroke" : " strokes") : count + " 笔";
    }
    if (path == "/actionRecords" && value.is_array()) {
        std::vector<std::string> lines;
        for (const auto &item : value) {
            const auto it = item.is_object() ? item.find("description") : item.end();
            lines.push_back(item.is_object() && it != item.end() ? plainText(*it, english) : plainText(item, english));
        }
        return joinLines(lines);
    }
    return plainText(value, english);
}

std::vector<std::pair<std::string, SyncValue>> SyncReview::previewFields(const Uuid &recordID, std::string_view path,
                                                                         const SyncValue &value) const
{
    std::vector<std::pair<std::string, SyncValue>> out;
    std::map<std::string, SyncValue> fields;
    if (const auto it = m_records.find(recordID); it != m_records.end())
        fields.insert(it->second.fields.begin(), it->second.fields.end());
    fields[std::string(path == SyncPath::deleteEdit ? SyncPath::deleted : path)] = value;
    for (auto &[key, item] : fields) {
        if (key == SyncPath::deleted || key == "/conflictKey")
            continue;
        out.emplace_back(key, std::move(item));
    }
    return out;
}

} // namespace halvo
