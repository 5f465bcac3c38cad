#include "ShellTexts.h"

#include <cstdio>

namespace halvo::shell {

namespace {
const char *pick(bool english, const char *en, const char *zh) { return english ? en : zh; }
} // namespace

std::string shellTitle(const Library &library, const Route &route, bool english)
{
    const auto &id = route.ids;
    switch (route.kind) {
    case Route::Kind::library: return pick(english, "Library", "资料库");
    case Route::Kind::search: return pick(english, "Search", "搜索");
    case Route::Kind::calendar: return pick(english, "Calendar", "日历");
    case Route::Kind::settings: return pick(english, "Settings", "设置");
    case Route::Kind::project: {
        const Project *project = findProject(library, id[0]);
        return project ? project->title : std::string();
    }
    case Route::Kind::act: {
        const Act *act = findAct(library, id[0], id[1]);
        return act ? act->title : std::string();
    }
    case Route::Kind::shot: {
        const Shot *shot = findShot(library, id[0], id[1], id[2]);
        return shot ? shot->code + " · " + shot->title : std::string();
    }
    case Route::Kind::take: {
        const HalvoTake *take = findTake(library, id[0], id[1], id[2], id[3]);
        if (!take)
            return {};
        char text[32];
        std::snprintf(text, sizeof text, "Take %02lld", static_cast<long long>(take->number));
        return text;
    }
    }
    return {};
}

std::vector<Crumb> crumbs(const Library &library, const Route &route, bool english)
{
    if (!route.isRecord())
        return {};
    const auto &id = route.ids;
    const Project *project = findProject(library, id[0]);
    if (!project)
        return {};
    std::vector<Crumb> trail{{pick(english, "Library", "资料库"), Route::library()},
                             {project->title, Route::project(id[0])}};
    if (route.kind == Route::Kind::project)
        return trail;
    const Act *act = findAct(library, id[0], id[1]);
    if (!act)
        return trail;
    trail.push_back({act->title, Route::act(id[0], id[1])});
    if (route.kind == Route::Kind::act)
        return trail;
    if (const Shot *shot = findShot(library, id[0], id[1], id[2]))
        trail.push_back({shot->code + " " + shot->title, Route::shot(id[0], id[1], id[2])});
    return trail;
}

SaveIndicator saveIndicator(bool loadFailed, bool saveFailed, bool saved, bool hasSavedAt, bool english)
{
    SaveIndicator indicator;
    if (saveFailed || loadFailed) {
        indicator.symbol = "exclamationmark.triangle";
        indicator.tone = "danger";
    } else if (saved) {
        indicator.symbol = "checkmark.circle";
        indicator.tone = "completed";
    } else {
        indicator.symbol = "circle.dotted";
        indicator.tone = "warning";
    }
    if (loadFailed) {
        indicator.state = SaveIndicator::State::loadFailed;
        indicator.text = pick(english, "Library could not be read", "资料库读取失败");
    } else if (saveFailed) {
        indicator.state = SaveIndicator::State::saveFailed;
        indicator.text = pick(english, "Not saved. Please retry", "尚未保存，请重试");
    } else if (saved) {
        indicator.state = SaveIndicator::State::saved;
        indicator.text = pick(english, "Saved on this computer", "已存于本机");
    } else {
        indicator.state = SaveIndicator::State::saving;
        indicator.text = pick(english, "Saving…", "正在保存…");
    }
    indicator.showsTime = saved && !saveFailed && hasSavedAt;
    return indicator;
}

std::string loadingText(bool english) { return pick(english, "Opening the library…", "正在打开资料库…"); }

SaveIndicator loadingIndicator(bool english)
{
    SaveIndicator indicator;
    indicator.state = SaveIndicator::State::loading;
    indicator.symbol = "circle.dotted";
    indicator.tone = "muted";
    indicator.text = loadingText(english);
    return indicator;
}

std::vector<NavRow> navRows(const Route &current, bool english)
{
    std::vector<NavRow> rows{
        {pick(english, "Library", "资料库"), "books.vertical", Route::library(), "1"},
        {pick(english, "Search", "搜索"), "magnifyingglass", Route::search(), "F"},
        {pick(english, "Calendar", "日历"), "calendar", Route::calendar(), "3"},
        {pick(english, "Settings", "设置"), "gearshape", Route::settings(), ","},
    };
    for (auto &row : rows)
        row.selected = current == row.target || (row.target == Route::library() && current.projectID().has_value());
    return rows;
}

std::string loadFailedBanner(bool english)
{
    return pick(english,
                "Data could not be read. Writing is disabled to protect the original. Open the "
                "data folder in Settings.",
                "数据读取失败。为保护原数据，当前禁止写入；请在设置中打开数据文件夹检查。");
}

} // namespace halvo::shell
