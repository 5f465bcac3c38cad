#include "documents/CallSheetWriter.h"

#include "callsheet/CallSheetDays.h"
#include "documents/CallSheetDocument.h"
#include "documents/CallSheetGrid.h"
#include "model/HalvoError.h"
#include "model/Text.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <cmath>

namespace halvo {

namespace {

// Removes the last code point of UTF-8 text.
void dropLastCharacter(std::string &text)
{
    std::size_t end = text.size();
    while (end > 0) {
        --end;
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80)
            break;
    }
    text.resize(end);
}

} // namespace

GridCallSheet::GridCallSheet(const Project &project, const CallSheet &sheet, bool english, pdf::Canvas &canvas)
    : project(project), sheet(sheet), english(english), canvas(canvas)
{
    if (!CallSheetGrid::formPage(1) || !CallSheetGrid::formPage(2))
        throw HalvoError::invalidBackup();
}

void GridCallSheet::drawAll()
{
    front();
    back();
    supplements();
    if (page > 2)
        footer();
}

std::string GridCallSheet::value(const std::string &key)
{
    used.insert(key);
    return sheet[key];
}

pdf::Font GridCallSheet::font(double size, std::string_view style) const
{
    pdf::Face face = pdf::Face::serif;
    if (style == "heading")
        face = pdf::Face::heading;
    else if (style == "bold")
        face = pdf::Face::serifBold;
    else if (style == "italic")
        face = pdf::Face::serifItalic;
    return {face, size};
}

std::vector<pdf::TextLine> GridCallSheet::lines(std::string_view text, double width, double size,
                                                std::string_view style) const
{
    return canvas.typesetter().lines(text, width, font(size, style));
}

int GridCallSheet::retain(const std::string &label, const std::string &text)
{
    std::string key = label;
    key.push_back('\0');
    key += text;
    if (const auto found = extraIDs.find(key); found != extraIDs.end())
        return found->second;
    extra.emplace_back(label, text);
    const int n = static_cast<int>(extra.size());
    extraIDs.emplace(std::move(key), n);
    return n;
}

void GridCallSheet::cell(const std::string &text, double x, double y, double w, double h, double size,
                         std::string_view weight, std::string_view align, const std::string &label, double padding)
{
    if (text.empty())
        return;
    double lh = size * 1.2;
    if (lh <= 8)
        lh = 8;
    const double tw = w - 2 * padding;
    std::vector<pdf::TextLine> all = lines(text, tw, size, weight);
    std::size_t room = static_cast<std::size_t>(std::max(0.0, std::trunc((h - 2 * padding) / lh)));
    if (room < 1)
        room = 1;
    std::vector<pdf::TextLine> kept(all.begin(), all.begin() + std::min(room, all.size()));
    if (all.size() > room) {
        if (closed) {
            // The supplement list is printed already: no entry could follow a marker.
        } else {
            const std::string overflowLabel = label.empty() ? tr("补充内容", "Additional information") : label;
            const int n = retain(overflowLabel, text);
            const std::string suffix = " ... [" + std::to_string(n) + "]";
            std::string s = kept.back().text;
            while (!s.empty()) {
                if (lines(s + suffix, tw, size, weight).size() < 2)
                    break;
                dropLastCharacter(s);
            }
            kept.back() = lines(s + suffix, tw, size, weight).front();
        }
    }
    drawLines(kept, x, y, w, h, lh, tw, align, padding);
}

void GridCallSheet::drawLines(const std::vector<pdf::TextLine> &kept, double x, double y, double w, double h, double lh,
                              double tw, std::string_view align, double padding)
{
    // The clip keeps text 0.4 off the cell's edges, but no closer in than the padding: a line's
    // tallest glyph starts at the padding, and a cell without padding would shave its top.
    const double inset = std::min(0.4, std::max(0.0, padding));
    canvas.save();
    canvas.clip({x + inset, y + inset, w - 2 * inset, h - 2 * inset});
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const pdf::TextLine &line = kept[i];
        double offset = 0;
        if (align == "center")
            offset = std::max(0.0, (tw - line.width) / 2);
        else if (align == "right")
            offset = std::max(0.0, tw - line.width);
        const double top = y + padding + double(i) * lh;
        canvas.drawText(line, line.font, x + padding + offset, top + line.inkTop, {});
    }
    canvas.restore();
}

double GridCallSheet::shrunkSize(std::string_view text, double width, double size, std::string_view weight) const
{
    double s = size;
    while (s > 6.5) {
        if (lines(text, width, s, weight).size() < 2)
            break;
        s -= 0.25;
    }
    return s;
}

void GridCallSheet::label(std::string_view zh, std::string_view en, double x, double y, double w, double h, double size,
                          std::string_view weight, std::string_view align)
{
    const std::string t(english ? en : zh);
    cell(t, x, y, w, h, shrunkSize(t, w - 1.2, size, weight), weight, align, std::string(), 0.6);
}

void GridCallSheet::shrunkCell(const std::string &text, double x, double y, double w, double h, double size,
                               std::string_view weight, std::string_view align, const std::string &label)
{
    if (text.empty())
        return;
    cell(text, x, y, w, h, shrunkSize(text, w - 4, size, weight), weight, align, label, 2);
}

void GridCallSheet::start(std::optional<int> templatePage)
{
    if (page > 0) {
        if (page > 2)
            footer();
        canvas.endPage();
    }
    const CallSheetGrid::FormPage *form = templatePage ? CallSheetGrid::formPage(*templatePage) : nullptr;
    const double width = form ? form->width : 612;
    height = form ? form->height : 792;
    canvas.beginPage(width, height);
    ++page;
    y = 28;
    if (form)
        CallSheetGrid::drawFormPage(canvas, *form);
}

std::vector<CallSheetPerson> GridCallSheet::halvo() const
{
    std::vector<CallSheetPerson> staff;
    for (const auto &person : sheet.people)
        if (!person.isCast)
            staff.push_back(person);
    return staff;
}

std::string GridCallSheet::contact(const std::vector<std::string> &words) const
{
    for (const auto &person : sheet.people) {
        if (person.isCast)
            continue;
        const QString role = QString::fromStdString(person.role);
        for (const auto &word : words)
            if (role.contains(QString::fromStdString(word), Qt::CaseInsensitive))
                return person.name;
    }
    return {};
}

std::string GridCallSheet::join(const std::vector<std::string> &parts, std::string_view separator)
{
    std::string result;
    bool first = true;
    for (const auto &part : parts) {
        if (Text::isBlank(part))
            continue;
        if (!first)
            result += separator;
        result += part;
        first = false;
    }
    return result;
}

void GridCallSheet::footer()
{
    const std::string pageWord = english ? "Page " + std::to_string(page) : "第 " + std::to_string(page) + " 页";
    cell(project.title + " | " + dateKey(sheet) + " | " + pageWord, 28, 768, 556, 15, 8.05, "regular", "left",
         std::string(), 0);
}

void GridCallSheet::supplementPage()
{
    start(std::nullopt);
    cell(tr("拍摄通告 · 补充资料", "CALL SHEET · SUPPLEMENT"), 28, 27, 556, 19, 12, "bold", "left", std::string(), 0);
    y = 53;
}

void GridCallSheet::supplements()
{
    if (extra.empty())
        return;
    const auto entries = extra;
    closed = true;
    supplementPage();
    const pdf::Typesetter &ts = canvas.typesetter();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string heading = "[" + std::to_string(i + 1) + "] " + entries[i].first;
        if (y > 712)
            supplementPage();
        cell(heading, 28, y, 556, 16, 9.04, "bold", "left", std::string(), 0);
        y += 18;
        for (const auto &line : ts.lines(entries[i].second, 552, font(9.04, "regular"))) {
            if (y + 12 > 751) {
                supplementPage();
                cell(heading + tr("（续）", " (CONTINUED)"), 28, y, 556, 16, 9.04, "bold", "left", std::string(), 0);
                y += 18;
            }
            canvas.drawText(line, line.font, 30, y + line.inkTop, {});
            y += 12;
        }
        y += 9;
    }
}

namespace {

QDateTime inZone(Date instant, const QTimeZone &zone) { return instant.toDateTime().toTimeZone(zone); }

} // namespace

std::string GridCallSheet::dateText(bool longForm) const
{
    const QDateTime when = inZone(sheet.date, calendar(sheet));
    if (!english)
        return QLocale(QStringLiteral("zh_CN")).toString(when, QStringLiteral("yyyy年M月d日 dddd")).toStdString();
    const QString pattern = longForm ? QStringLiteral("dddd, MMMM d, yyyy") : QStringLiteral("dddd, MMM d, yyyy");
    return QLocale(QStringLiteral("en_US")).toString(when, pattern).toStdString();
}

std::string GridCallSheet::time(Date instant, bool includeDate) const
{
    const QDateTime when = inZone(instant, calendar(sheet));
    return QLocale::c()
        .toString(when, includeDate ? QStringLiteral("MM-dd HH:mm") : QStringLiteral("HH:mm"))
        .toStdString();
}

bool GridCallSheet::onSheetDay(Date instant) const
{
    const QTimeZone zone = calendar(sheet);
    return inZone(instant, zone).date() == inZone(sheet.date, zone).date();
}

namespace CallSheetDocument {

void draw(pdf::Canvas &canvas, const Project &project, const CallSheet &sheet, bool english)
{
    GridCallSheet writer(project, sheet, english, canvas);
    writer.drawAll();
    canvas.endPage();
}

std::string render(const Project &project, const CallSheet &sheet, bool english)
{
    pdf::PdfCanvas canvas(pdf::Typesetter::shared(), CallSheetGrid::frontWidth, CallSheetGrid::frontHeight);
    draw(canvas, project, sheet, english);
    return canvas.finish();
}

} // namespace CallSheetDocument

} // namespace halvo
