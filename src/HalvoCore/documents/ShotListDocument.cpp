#include "documents/ShotListDocument.h"

#include "documents/FlowText.h"
#include "documents/PdfCanvas.h"
#include "model/Schedule.h"
#include "model/Text.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>

namespace halvo::ShotListDocument {

namespace {

constexpr double margin = 40;
constexpr double textWidth = pageWidth - 2 * margin; // 515.28
constexpr double ruleEnd = pageWidth - margin; // 555.28
constexpr double limit = pageHeight - 44; // 797.89
constexpr double canvasHeight = textWidth * 9 / 16; // 289.845
constexpr int maxImagePixels = 2400;
constexpr pdf::Color ink = pdf::Color::gray(0.12);

class ShotListWriter {
public:
    ShotListWriter(pdf::Canvas &canvas, const ShotListContent &content)
        : canvas(canvas), ascents(canvas.typesetter()), content(content)
    {
    }

    void render(const MediaFunction &media);
    void finish();

private:
    pdf::Canvas &canvas;
    pdf::LineAscents ascents;
    const ShotListContent &content;
    double y = 0;
    int page = 0;
    std::string current;

    std::string label(std::string_view zh, std::string_view en) const { return content.language.label(zh, en); }
    pdf::Font font(double size, bool bold) const { return {bold ? pdf::Face::sansBold : pdf::Face::sans, size}; }
    std::vector<pdf::TextLine> lines(std::string_view text, double size, bool bold) const
    {
        return canvas.typesetter().lines(text, textWidth, font(size, bold));
    }
    void draw(const pdf::TextLine &line, double top)
    {
        canvas.drawText(line, line.font, margin, top + ascents.of(line), ink);
    }
    void newPage();
    void footer();
    void text(std::string_view text, double size, bool bold, double gap);
    void shot(const ScheduledShot &row, const MediaFunction &media);
    void image(const Shot &shot, const MediaFunction &media);
    void drawing(const std::vector<Stroke> &strokes);
};

void ShotListWriter::footer() { draw(lines("Tesmo  ·  " + std::to_string(page), 9, false).front(), pageHeight - 28); }

void ShotListWriter::newPage()
{
    if (page > 0) {
        footer();
        canvas.endPage();
    }
    canvas.beginPage(pageWidth, pageHeight);
    ++page;
    y = 30;
    draw(lines(label("拍摄镜头表", "SHOT LIST"), 16, true).front(), y);
    y += 26;
    const auto title = lines(content.value(content.project.id, "title", content.project.title), 10, true);
    for (std::size_t i = 0; i < title.size() && i < 3; ++i) {
        draw(title[i], y);
        y += 14;
    }
    if (!current.empty()) {
        draw(lines(current + " · " + label("续", "continued"), 9, false).front(), y);
        y += 14;
    }
    canvas.strokeLine(margin, y, ruleEnd, y, 0.5, pdf::Color::gray(0.7));
    y += 14;
}

void ShotListWriter::finish()
{
    if (page == 0)
        return;
    footer();
    canvas.endPage();
}

void ShotListWriter::text(std::string_view text, double size, bool bold, double gap)
{
    if (Text::isBlank(text))
        return;
    const double step = size * 1.45;
    for (const auto &line : lines(text, size, bold)) {
        if (y + step > limit)
            newPage();
        draw(line, y);
        y += step;
    }
    y += gap;
}

std::string dateText(Date instant)
{
    const QDateTime at = instant.toDateTime().toTimeZone(QTimeZone::systemTimeZone());
    return QLocale::c().toString(at, QStringLiteral("yyyy-MM-dd HH:mm t")).toStdString();
}

void ShotListWriter::render(const MediaFunction &media)
{
    const Project &project = content.project;
    newPage();
    text(content.value(project.id, "title", project.title), 20, true, 6);
    if (!project.director.empty())
        text(label("导演", "Director") + ": " + project.director, 10, false, 6);
    text(label("已定序优先；重复顺序按剧情顺序；未定序置后。取消镜头仍列出。",
               "Sequenced first; ties retain story order; unsequenced follow. Cancelled shots remain listed."),
         9, false, 14);
    for (const ScheduledShot &row : ShotSchedule::entries(project, std::nullopt, QTimeZone::systemTimeZone()))
        shot(row, media);
    current.clear();
    if (project.shots().empty())
        text(label("暂无镜头", "No shots yet"), 11, false, 6);
}

void ShotListWriter::shot(const ScheduledShot &row, const MediaFunction &media)
{
    const Shot &s = row.shot;
    current.clear();
    if (y + 90 > limit)
        newPage();
    text(content.value(row.actID, "title", row.actTitle) + " · " + s.code, 10, true, 6);
    current = row.actTitle + " · " + s.code;
    text(content.value(s.id, "title", s.title), 15, true, 6);

    const std::string order = s.shootingOrder ? std::to_string(*s.shootingOrder) : label("未定序", "Unsequenced");
    std::string priority;
    switch (s.priority()) {
    case ShotPriority::must: priority = label("必拍", "Must"); break;
    case ShotPriority::low: priority = label("低优先", "Low"); break;
    case ShotPriority::normal: priority = label("常规", "Normal"); break;
    }
    text(label("拍摄顺序", "Order") + ": " + order + "    " + label("重要程度", "Priority") + ": " + priority, 10, true,
         6);
    if (s.cancelled)
        text(label("已取消拍摄 · 保留记录", "Cancelled · records retained"), 10, true, 6);
    if (s.scheduledAt)
        text(label("拍摄时间", "Shoot time") + ": " + dateText(*s.scheduledAt) + " · "
                 + std::to_string(s.durationMinutes) + " min",
             10, false, 6);

    struct Planning {
        std::string_view field, zh, en;
        const std::string &stored;
    };
    const Planning planning[] = {
        {"description", "画面与动作", "Image & action", s.description},
        {"framing", "景别", "Framing", s.framing},
        {"movement", "机位与运动", "Position / movement", s.movement},
        {"soundDescription", "声音计划", "Sound plan", s.soundDescription},
    };
    for (const Planning &p : planning) {
        if (p.stored.empty())
            continue;
        text(label(p.zh, p.en), 10, true, 2);
        text(content.value(s.id, p.field, p.stored), 11, false, 6);
    }
    const auto actions = s.actions();
    if (!actions.empty()) {
        if (y + 45 > limit)
            newPage();
        text(label("连续动作 · 同一镜不喊 cut", "Continuous actions · one unbroken shot"), 10, true, 6);
        for (std::size_t i = 0; i < actions.size(); ++i)
            text(std::to_string(i + 1) + ". " + content.value(actions[i].id, "description", actions[i].description), 11,
                 false, 6);
    }
    if (content.includeImages) {
        image(s, media);
        if (!s.strokes.empty())
            drawing(s.strokes);
    }
    if (y + 12 > limit)
        newPage();
    canvas.strokeLine(margin, y, ruleEnd, y, 0.5, pdf::Color::gray(0.85));
    y += 18;
}

void ShotListWriter::image(const Shot &shot, const MediaFunction &media)
{
    if (!shot.imageKey || !media)
        return;
    const auto bytes = media(*shot.imageKey);
    if (!bytes)
        return;
    const auto prepared = pdf::prepareImage(*bytes, maxImagePixels);
    if (!prepared)
        return;
    const double w0 = prepared->width, h0 = prepared->height;
    const double h = std::min(textWidth * h0 / std::max(w0, 1.0), 230.0);
    const double w = h * w0 / std::max(h0, 1.0);
    if (y + h + 24 > limit)
        newPage();
    text(label("分镜图片", "Storyboard image"), 9, false, 2);
    if (y + h > limit)
        newPage();
    canvas.drawImage(prepared->bytes, {margin, y, w, h});
    y += h + 12;
}

void ShotListWriter::drawing(const std::vector<Stroke> &strokes)
{
    if (y + canvasHeight + 25 > limit)
        newPage();
    text(label("手绘分镜", "Storyboard drawing"), 9, false, 2);
    if (y + canvasHeight > limit)
        newPage();
    const pdf::Rect area{margin, y, textWidth, canvasHeight};
    canvas.save();
    canvas.fillRect(area, pdf::Color::gray(1));
    canvas.clip(area);
    for (const Stroke &stroke : strokes) {
        if (stroke.points.empty())
            continue;
        std::vector<std::pair<double, double>> points;
        for (const Point &p : stroke.points)
            points.emplace_back(p.x * textWidth + margin, y + p.y * canvasHeight);
        if (points.size() == 1)
            points.emplace_back(points.front().first + 0.01, points.front().second);
        canvas.strokePolyline(points, 1.5, pdf::Color::gray(0.1));
    }
    canvas.restore();
    // A hairline edge, so the 16:9 frame of the drawing shows on the white page.
    canvas.strokeRect(area, 0.5, pdf::Color::gray(0.85));
    y += canvasHeight + 12;
}

} // namespace

void draw(pdf::Canvas &canvas, const ShotListContent &content, const MediaFunction &media)
{
    ShotListWriter writer(canvas, content);
    writer.render(media);
    writer.finish();
}

std::string render(const ShotListContent &content, const MediaFunction &media)
{
    pdf::PdfCanvas canvas(pdf::Typesetter::shared(), pageWidth, pageHeight);
    draw(canvas, content, media);
    return canvas.finish();
}

} // namespace halvo::ShotListDocument
