#include "documents/ProductionPages.h"

#include "documents/DocumentImage.h"
#include "model/Text.h"

#include <QString>

#include <algorithm>

namespace halvo {

namespace {
constexpr pdf::Color ink = pdf::Color::gray(0.12);
constexpr pdf::Color ruleColor = pdf::Color::gray(0.75);
constexpr pdf::Color frameColor = pdf::Color::gray(0.97);
constexpr pdf::Color strokeColor = pdf::Color::gray(0.1);

std::string upper(const std::string &text) { return QString::fromStdString(text).toUpper().toStdString(); }
} // namespace

ProductionPages::ProductionPages(pdf::Canvas &canvas, std::string title, std::string kind)
    : canvas(canvas), ascents(canvas.typesetter()), title(std::move(title)), kind(std::move(kind))
{
    newPage();
}

pdf::Font ProductionPages::font(double size, bool bold) const
{
    return {bold ? pdf::Face::sansBold : pdf::Face::sans, size};
}

std::vector<pdf::TextLine> ProductionPages::lines(std::string_view text, double size, bool bold,
                                                  std::optional<double> lineWidth) const
{
    return canvas.typesetter().lines(text, lineWidth.value_or(contentWidth), font(size, bold));
}

void ProductionPages::draw(const pdf::TextLine &line, double x, double top)
{
    canvas.drawText(line, line.font, x, top + ascents.of(line), ink);
}

void ProductionPages::footer()
{
    const auto line = lines("Tesmo  /  " + std::to_string(m_page), 9, false).front();
    draw(line, margin, height - 28);
}

void ProductionPages::newPage()
{
    if (m_page > 0) {
        footer();
        canvas.endPage();
    }
    canvas.beginPage(width, height);
    open = true;
    ++m_page;
    if (m_page == 1) {
        y = 36;
        return;
    }
    y = 25;
    draw(lines(upper(kind), 9, true).front(), margin, y);
    y += 16;
    draw(lines(title, 9, false).front(), margin, y);
    y += 20;
    if (!context.empty()) {
        const auto marked = lines(context + " · continued / 续", 9, true);
        for (std::size_t i = 0; i < marked.size() && i < 3; ++i) {
            draw(marked[i], margin, y);
            y += 13;
        }
    }
    rule();
    y += 13;
}

void ProductionPages::finish()
{
    if (!open)
        return;
    footer();
    canvas.endPage();
    open = false;
}

void ProductionPages::rule() { canvas.strokeLine(margin, y, rightEdge, y, 0.5, ruleColor); }

void ProductionPages::text(std::string_view text, double size, bool bold)
{
    if (text.empty())
        return;
    const double lineHeight = size * 1.48;
    for (const auto &line : lines(text, size, bold)) {
        if (y + lineHeight > bottomLimit)
            newPage();
        draw(line, margin, y);
        y += lineHeight;
    }
    y += 5;
}

void ProductionPages::fields(const std::vector<Row> &rows)
{
    std::vector<const Row *> kept;
    for (const auto &row : rows)
        if (!Text::isBlank(row.second))
            kept.push_back(&row);
    std::size_t i = 0;
    while (i < kept.size()) {
        const std::string left = kept[i]->first + ": " + kept[i]->second;
        const auto leftLines = lines(left, 9.5, false, columnWidth);
        if (leftLines.size() > 3) {
            text(left, 9.5, false);
            ++i;
            continue;
        }
        std::vector<pdf::TextLine> rightLines;
        const bool paired = i + 1 < kept.size();
        if (paired) {
            rightLines = lines(kept[i + 1]->first + ": " + kept[i + 1]->second, 9.5, false, columnWidth);
            if (rightLines.size() > 3) {
                text(left, 9.5, false);
                ++i;
                continue;
            }
        }
        const double h = double(std::max(leftLines.size(), rightLines.size())) * 14 + 7;
        if (y + h > bottomLimit)
            newPage();
        for (std::size_t k = 0; k < leftLines.size(); ++k)
            draw(leftLines[k], margin, y + 14 * double(k));
        for (std::size_t k = 0; k < rightLines.size(); ++k)
            draw(rightLines[k], secondColumn, y + 14 * double(k));
        y += h;
        i += paired ? 2 : 1;
    }
}

bool ProductionPages::art(const Shot &shot, const std::optional<std::string> &bytes, double frameHeight,
                          const std::vector<Row> &metadata)
{
    std::optional<pdf::PreparedImage> image;
    if (bytes)
        image = pdf::prepareImage(*bytes, maxImagePixels);
    if (!image && shot.strokes.empty())
        return false;

    const double fw = std::min(frameHeight * 16 / 9, contentWidth);
    const double sideX = margin + fw + 18;
    std::vector<std::vector<pdf::TextLine>> side;
    double s = 0;
    for (const auto &[label, value] : metadata) {
        if (value.empty())
            continue;
        side.push_back(lines(label + ": " + value, 9.5, false, contentWidth - fw - 18));
        s += double(side.back().size()) * 14 + 5;
    }
    const bool beside = s <= 220;
    const double block = (beside ? std::max(frameHeight, s) : frameHeight) + 14;
    if (y + block > bottomLimit)
        newPage();
    const double top = y;
    if (beside) {
        double sy = top;
        for (const auto &row : side) {
            for (const auto &line : row) {
                draw(line, sideX, sy);
                sy += 14;
            }
            sy += 5;
        }
    }
    const pdf::Rect frame{margin, top, fw, frameHeight};
    canvas.save();
    canvas.clip(frame);
    canvas.fillRect(frame, frameColor);
    if (image) {
        const double k = std::min(fw / image->width, frameHeight / image->height);
        const double w = image->width * k, h = image->height * k;
        canvas.drawImage(image->bytes, {frame.x + (fw - w) / 2, frame.y + (frameHeight - h) / 2, w, h});
    }
    for (const Stroke &stroke : shot.strokes) {
        if (stroke.points.empty())
            continue;
        std::vector<std::pair<double, double>> points;
        points.reserve(stroke.points.size());
        for (const Point &p : stroke.points)
            points.emplace_back(frame.x + p.x * fw, frame.y + p.y * frameHeight);
        // A single point is a dot 3.2 across: a round-capped stroke of that width.
        canvas.strokePolyline(points, points.size() == 1 ? 3.2 : 1.3, strokeColor);
    }
    canvas.restore();
    y = top + block;
    if (!beside)
        fields(metadata);
    return true;
}

void ProductionPages::takeHeading(std::string_view left, std::string_view right)
{
    rule();
    y = std::min(y + 10, bottomLimit);
    text(std::string(left) + "     " + std::string(right), 12.5, true);
}

std::string ProductionPages::joined(const std::vector<Row> &rows)
{
    std::string body;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0)
            body += "    ·    ";
        body += rows[i].first + ": " + rows[i].second;
    }
    return body;
}

double ProductionPages::parameterHeight(const std::vector<Row> &rows) const
{
    const double n = double(lines(joined(rows), 9.5, false).size());
    return n * 9.5 * 1.48 + 18.32 + 5;
}

void ProductionPages::parameterGroup(const std::string &groupTitle, const std::vector<Row> &rows)
{
    const double h = parameterHeight(rows);
    const double need = h >= 250 ? 42 : h;
    if (y + need > bottomLimit)
        newPage();
    const std::string outer = context;
    context = outer + " / " + groupTitle;
    text(groupTitle, 9, true);
    text(joined(rows), 9.5, false);
    context = outer;
}

} // namespace halvo
