#include "SidebarTree.h"

namespace halvo::shell {

std::string projectSubtitle(const Project &project, bool english)
{
    std::string text = (english ? "Director: " : "导演：") + project.director;
    if (project.conflictKey)
        text += english ? " · retained version" : " · 保留版本";
    return text;
}

std::string actSubtitle(const Act &act, bool english)
{
    const auto active = act.activeCount();
    const auto done = act.completedCount();
    const auto a = std::to_string(active), d = std::to_string(done), r = std::to_string(active - done);
    if (english)
        return a + " shots · " + d + " done / " + r + " remaining";
    return a + " 镜 · " + d + " 完成 / " + r + " 未完";
}

std::string shotTitle(const Shot &shot) { return shot.code + " " + shot.title; }

std::string shotSubtitle(const Shot &shot)
{
    std::string text = std::to_string(shot.takes.size()) + " Take · " + std::to_string(shot.maxStars()) + "★";
    if (shot.complete())
        text += " · ✓";
    return text;
}

std::string takeTitle(const HalvoTake &take) { return "Take " + std::to_string(take.number); }

std::string takeDetail(const HalvoTake &take)
{
    const char *result = take.result == TakeResult::good ? "Good" : take.result == TakeResult::ng ? "NG" : "—";
    return std::string(result) + " · " + std::to_string(take.stars) + "★";
}

std::vector<TreeRow> sidebarRows(const Library &library, const std::set<Uuid> &expanded, const Route &current,
                                 bool english)
{
    std::vector<TreeRow> rows;
    auto open = [&](const Uuid &id) { return expanded.count(id) > 0; };
    for (const auto &project : library.projects) {
        const Route pr = Route::project(project.id);
        rows.push_back({TreeRow::Kind::project, 0, project.id, pr, "folder.fill", project.title,
                        projectSubtitle(project, english), pr == current, open(project.id)});
        if (!open(project.id))
            continue;
        for (const auto &act : project.acts) {
            const Route ar = Route::act(project.id, act.id);
            rows.push_back({TreeRow::Kind::act, 1, act.id, ar, "film.stack", act.title, actSubtitle(act, english),
                            ar == current, open(act.id)});
            if (!open(act.id))
                continue;
            for (const auto &shot : act.shots) {
                const Route sr = Route::shot(project.id, act.id, shot.id);
                TreeRow row{TreeRow::Kind::shot,
                            2,
                            shot.id,
                            sr,
                            shot.soundMode == SoundMode::roomTone ? "waveform" : "camera",
                            shotTitle(shot),
                            shotSubtitle(shot),
                            sr == current,
                            open(shot.id)};
                row.dimmed = shot.cancelled;
                rows.push_back(std::move(row));
                if (!open(shot.id))
                    continue;
                for (const auto &take : shot.takes) {
                    const Route tr = Route::take(project.id, act.id, shot.id, take.id);
                    rows.push_back({TreeRow::Kind::take, 3, take.id, tr, "doc.text", takeTitle(take), takeDetail(take),
                                    tr == current});
                }
                TreeRow add{TreeRow::Kind::newTake, 3, shot.id, sr, "plus", english ? "New take" : "新 Take", {}};
                add.enabled = !shot.cancelled;
                rows.push_back(std::move(add));
            }
        }
    }
    return rows;
}

std::set<Uuid> allNodeIDs(const Library &library)
{
    std::set<Uuid> ids;
    for (const auto &project : library.projects) {
        ids.insert(project.id);
        for (const auto &act : project.acts) {
            ids.insert(act.id);
            for (const auto &shot : act.shots)
                ids.insert(shot.id);
        }
    }
    return ids;
}

} // namespace halvo::shell
