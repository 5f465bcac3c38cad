#include "documents/ProductionDocument.h"

#include "documents/PdfCanvas.h"
#include "documents/ProductionPages.h"
#include "documents/ScriptImport.h"
#include "model/Schedule.h"
#include "model/Text.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <set>

namespace halvo::ProductionDocument {

namespace {

using Row = ProductionPages::Row;

std::string kindText(Role role, PDFLanguage l)
{
    switch (role) {
    case Role::dp: return l.tr("分镜计划 · 给 DP", "Storyboard plan · DP");
    case Role::director: return l.tr("拍摄报告 · 给导演", "Shoot report · Director");
    case Role::script: break;
    }
    return l.tr("剧本", "Script");
}

std::string upper(const std::string &text) { return QString::fromStdString(text).toUpper().toStdString(); }

class Renderer {
public:
    Renderer(pdf::Canvas &canvas, const Project &project, Role role, PDFLanguage language, const MediaFunction &media)
        : project(project), role(role), l(language), media(media),
          pages(canvas, project.title, kindText(role, language))
    {
    }

    void run();

private:
    const Project &project;
    const Role role;
    const PDFLanguage l;
    const MediaFunction &media;
    ProductionPages pages;

    void heading(const std::string &text);
    void labelled(const std::string &label, const std::string &body);
    void people();
    void shot(const ScheduledShot &entry);
    std::vector<Row> shotRows(const Shot &shot) const;
    void takes(const Shot &shot, const std::string &shotContext);
    struct Group {
        std::string title;
        std::vector<Row> rows;
    };
    std::vector<Group> groups(const Parameters &parameters) const;
    double parametersNeed(const Parameters &parameters) const;
    void parameters(const Parameters &parameters);
    std::string scheduleText(const Shot &shot) const;
    double frameHeight() const { return role == Role::dp ? 150 : 100; }
    double keepTogether(const Shot &shot, bool actHeading) const;
};

// Room a shot's start needs on the page: 130 points, or, when it may have a storyboard frame,
// enough for the act heading, the shot title and the whole frame, so no heading is left alone at
// the bottom of a page.
double Renderer::keepTogether(const Shot &shot, bool actHeading) const
{
    if (shot.strokes.empty() && !shot.imageKey)
        return 130;
    const double title = 17 * 1.48 + 5 + 2;
    const double act = actHeading ? 8 + 12 * 1.48 + 5 : 0;
    return std::max(130.0, act + title + frameHeight() + 14);
}

void Renderer::heading(const std::string &text)
{
    if (pages.y + 42 > ProductionPages::bottomLimit)
        pages.newPage();
    pages.y = std::min(pages.y + 8, ProductionPages::bottomLimit);
    pages.text(text, 12, true);
}

// A bold caption kept with the first lines of its text.
void Renderer::labelled(const std::string &label, const std::string &body)
{
    if (pages.y + 40 > ProductionPages::bottomLimit)
        pages.newPage();
    pages.text(label, 9, true);
    pages.text(body, 10.5);
}

void Renderer::run()
{
    pages.text(upper(kindText(role, l)), 10, true);
    pages.text(project.title, 25, true);
    pages.y = std::min(pages.y + 8, ProductionPages::bottomLimit);

    if (role == Role::script) {
        const ProjectScript &script = *project.scriptDocument;
        if (!script.title.empty())
            heading(script.title);
        pages.text(script.text, 11.5);
        pages.finish();
        return;
    }

    people();
    const auto entries = ShotSchedule::entries(project, std::nullopt, QTimeZone::systemTimeZone());
    const auto all = project.shots();
    std::size_t takeCount = 0, complete = 0;
    for (const Shot &s : all) {
        takeCount += s.takes.size();
        complete += s.complete() ? 1 : 0;
    }
    pages.fields({{l.tr("镜头", "Shots"), std::to_string(entries.size())},
                  {l.tr("Take", "Takes"), std::to_string(takeCount)},
                  {l.tr("完成", "Complete"), std::to_string(complete)}});
    pages.text(l.tr("按独立拍摄顺序排列；并列按剧情顺序；未定序与取消记录保留。",
                    "Independent shooting order; ties retain story order. Unsequenced and cancelled records remain."),
               9);

    std::optional<Uuid> act;
    for (const ScheduledShot &entry : entries) {
        pages.context.clear();
        const bool actChanges = !act || *act != entry.actID;
        if (pages.y + keepTogether(entry.shot, actChanges) > ProductionPages::bottomLimit)
            pages.newPage();
        if (actChanges) {
            heading(entry.actTitle);
            act = entry.actID;
        }
        shot(entry);
    }
    pages.context.clear();
    for (const Act &a : project.acts) {
        if (!a.shots.empty())
            continue;
        heading(a.title);
        pages.text(l.tr("暂无镜头", "No shots yet"), 10);
    }
    if (entries.empty())
        pages.text(l.tr("暂无镜头", "No shots yet"), 10.5);
    pages.finish();
}

void Renderer::people()
{
    std::vector<Row> rows{{l.tr("导演", "Director"), project.director}};
    for (const HalvoMember &member : project.halvo())
        if (!member.name.empty())
            rows.emplace_back(member.title(l.isEnglish()), member.name);
    pages.fields(rows);

    const auto cast = project.cast();
    if (!cast.empty()) {
        heading(l.tr("演员表", "Cast"));
        for (const CastMember &member : cast) {
            std::string line = member.character;
            if (!member.actor.empty())
                line += (line.empty() ? "" : " · ") + member.actor;
            pages.text(line, 10.5);
        }
    }
    if (!project.notes.empty()) {
        heading(l.tr("项目说明", "Production notes"));
        pages.text(project.notes, 10.5);
    }
}

std::string Renderer::scheduleText(const Shot &shot) const
{
    const QDateTime at = shot.scheduledAt->toDateTime().toTimeZone(QTimeZone::systemTimeZone());
    return l.locale().toString(at, QStringLiteral("yyyy-MM-dd HH:mm t")).toStdString() + " · "
        + std::to_string(shot.durationMinutes) + " min";
}

std::vector<Row> Renderer::shotRows(const Shot &shot) const
{
    std::vector<Row> rows;
    rows.emplace_back(l.tr("拍摄顺序", "Order"),
                      shot.shootingOrder ? std::to_string(*shot.shootingOrder) : l.tr("未定序", "Unsequenced"));
    rows.emplace_back(l.tr("重要程度", "Priority"), title(shot.priority(), l.isEnglish()));
    rows.emplace_back(l.tr("状态", "Status"),
                      shot.cancelled        ? l.tr("取消拍摄", "Cancelled")
                          : shot.complete() ? l.tr("已完成", "Complete")
                                            : l.tr("待拍", "Planned"));
    if (shot.scheduledAt)
        rows.emplace_back(l.tr("排期", "Schedule"), scheduleText(shot));
    rows.emplace_back(l.tr("景别", "Framing"), shot.framing);
    rows.emplace_back(l.tr("机位 / 运动", "Position / movement"), shot.movement);
    rows.emplace_back(l.tr("声音模式", "Sound mode"), l.soundName(shot.soundMode));
    return rows;
}

void Renderer::shot(const ScheduledShot &entry)
{
    const Shot &s = entry.shot;
    const std::string shotContext = s.code + " · " + entry.actTitle + " / " + s.title;
    pages.context = shotContext;
    pages.text(s.code + "  /  " + s.title, 17, true);
    pages.y = std::min(pages.y + 2, ProductionPages::bottomLimit);
    if (s.conflictKey)
        pages.text(l.tr("合并保留版本", "Retained merge version"), 9);

    const auto rows = shotRows(s);
    std::optional<std::string> bytes;
    if (s.imageKey && media)
        bytes = media(*s.imageKey);
    if (!pages.art(s, bytes, frameHeight(), rows))
        pages.fields(rows);

    if (!s.description.empty())
        labelled(l.tr("画面与动作", "Image & action"), s.description);
    if (!s.soundDescription.empty())
        labelled(l.tr("声音计划", "Sound plan"), s.soundDescription);
    const auto actions = s.actions();
    if (!actions.empty()) {
        heading(l.tr("连续 Actions · 同一镜", "Continuous actions · one shot"));
        for (std::size_t i = 0; i < actions.size(); ++i)
            pages.text(std::to_string(i + 1) + ". " + actions[i].description, 10.5);
    }
    if (role == Role::dp) {
        parameters(s.parameters);
    } else {
        takes(s, shotContext);
        pages.context = shotContext;
        // The heading stays with the parameters it introduces.
        if (pages.y + 8 + 12 * 1.48 + 5 + parametersNeed(s.parameters) > ProductionPages::bottomLimit)
            pages.newPage();
        heading(l.tr("镜头计划技术参数", "Planned shot parameters"));
        parameters(s.parameters);
    }
    pages.rule();
    pages.y = std::min(pages.y + 14, ProductionPages::bottomLimit);
}

void Renderer::takes(const Shot &shot, const std::string &shotContext)
{
    if (shot.takes.empty()) {
        pages.text(l.tr("未拍摄 · 暂无 Take", "Not shot · No takes"), 10);
        return;
    }
    const auto number = [](const std::optional<std::int64_t> &n) { return n ? std::to_string(*n) : std::string("-"); };
    for (const HalvoTake &take : shot.takes) {
        pages.context = "Take " + std::to_string(take.number) + " / " + shotContext;
        if (pages.y + 86 > ProductionPages::bottomLimit)
            pages.newPage();
        pages.takeHeading("Take " + std::to_string(take.number),
                          l.resultName(take.result) + " · " + std::to_string(take.stars) + "/5");
        if (take.conflictKey)
            pages.text(l.tr("保留版本", "Retained version"), 9);
        labelled(l.tr("现场笔记", "On-set notes"), take.notes.empty() ? l.tr("未填写", "Not entered") : take.notes);
        pages.fields({{l.tr("相机素材名", "Camera media"), take.cameraFile},
                      {l.tr("Mixer 素材名", "Mixer media"), take.mixerFile},
                      {l.tr("声音", "Sound"), l.soundName(take.soundMode)},
                      {l.tr("相机 Take", "Camera take"), number(take.cameraNumber)},
                      {l.tr("声音 Take", "Sound take"), number(take.soundNumber)}});
        parameters(take.parameters);
        pages.y = std::min(pages.y + 10, ProductionPages::bottomLimit);
    }
}

std::vector<Renderer::Group> Renderer::groups(const Parameters &parameters) const
{
    struct Fixed {
        std::string_view zh, en;
        std::vector<std::string_view> keys;
    };
    static const std::array<Fixed, 3> fixed{{
        {"镜头", "Lens", {"manufacturer", "focal", "aperture", "filters", "nd"}},
        {"相机", "Camera", {"iso", "shutterMode", "shutter", "wb", "tint"}},
        {"录制与监视", "Recording & monitoring", {"resolution", "aspect", "fps", "log", "raw", "lut"}},
    }};
    std::vector<Group> listed;
    for (const Fixed &group : fixed) {
        std::vector<Row> rows;
        for (std::string_view key : group.keys) {
            const std::string value = parameters[key];
            if (!Text::isBlank(value))
                rows.emplace_back(l.parameterTitle(key), value);
        }
        if (!rows.empty())
            listed.push_back({l.tr(group.zh, group.en), std::move(rows)});
    }
    const std::set<std::string_view> known(Parameters::allKeys.begin(), Parameters::allKeys.end());
    std::vector<Row> other;
    for (const auto &[key, value] : parameters.values) // ascending key order
        if (!known.count(key))
            other.emplace_back(key, value);
    if (!other.empty())
        listed.push_back({l.tr("其他参数", "Other parameters"), std::move(other)});
    return listed;
}

// The room the first part of a parameter set takes: the whole set when it is kept together,
// else its first group (or 42 points of a long one), or the line of the placeholder.
double Renderer::parametersNeed(const Parameters &parameters) const
{
    const auto listed = groups(parameters);
    if (listed.empty())
        return 9 * 1.48 + 5;
    double total = 0;
    for (const auto &group : listed)
        total += pages.parameterHeight(group.rows);
    if (total < 230)
        return total;
    const double first = pages.parameterHeight(listed.front().rows);
    return first >= 250 ? 42 : first;
}

void Renderer::parameters(const Parameters &parameters)
{
    const auto listed = groups(parameters);
    if (listed.empty()) {
        pages.text(l.tr("技术参数未填写", "Technical parameters not entered"), 9);
        return;
    }
    double total = 0;
    for (const auto &group : listed)
        total += pages.parameterHeight(group.rows);
    if (total > 0 && total < 230 && pages.y + total > ProductionPages::bottomLimit)
        pages.newPage();
    for (const auto &group : listed)
        pages.parameterGroup(group.title, group.rows);
}

} // namespace

void draw(pdf::Canvas &canvas, const Project &project, Role role, PDFLanguage language, const MediaFunction &media)
{
    if (role == Role::script && (!project.scriptDocument || Text::isBlank(project.scriptDocument->text)))
        throw ScriptImportError(ScriptImportError::Case::emptyDraft);
    Renderer(canvas, project, role, language, role == Role::script ? MediaFunction() : media).run();
}

std::string render(const Project &project, Role role, PDFLanguage language, const MediaFunction &media)
{
    if (role == Role::script && (!project.scriptDocument || Text::isBlank(project.scriptDocument->text)))
        throw ScriptImportError(ScriptImportError::Case::emptyDraft);
    pdf::PdfCanvas canvas(pdf::Typesetter::shared(), ProductionPages::width, ProductionPages::height);
    draw(canvas, project, role, language, media);
    return canvas.finish();
}

} // namespace halvo::ProductionDocument
