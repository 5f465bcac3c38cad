#pragma once

// The flowing A4 page writer of the production documents: wrapped text, two-column rows,
// storyboard frames, take headings and parameter groups, with running headers and footers.

#include "documents/FlowText.h"
#include "documents/PdfCanvas.h"
#include "model/Records.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace halvo {

class ProductionPages {
public:
    using Row = std::pair<std::string, std::string>;

    static constexpr double width = 595.28;
    static constexpr double height = 841.89;
    static constexpr double margin = 42;
    static constexpr double contentWidth = width - 2 * margin; // 511.28
    static constexpr double rightEdge = width - margin; // 553.28
    static constexpr double bottomLimit = height - 46; // 795.89
    static constexpr double columnWidth = 245.64;
    static constexpr double secondColumn = margin + columnWidth + 20; // 307.64
    static constexpr int maxImagePixels = 2000;

    // Begins page 1 on the canvas.
    ProductionPages(pdf::Canvas &canvas, std::string title, std::string kind);

    // Finishes the current page (its footer) and begins the next one with the running header.
    void newPage();
    void footer();
    // Draws the last footer and ends the last page.
    void finish();

    // Wrapped text over the content width, flowing over pages, then a gap of 5.
    void text(std::string_view text, double size, bool bold = false);
    // Two-column "label: value" rows; rows with a blank value are left out.
    void fields(const std::vector<Row> &rows);
    // A 16:9 storyboard frame with the image and the strokes, the metadata beside it (or below
    // when it is too tall); false, with nothing drawn, when there is neither image nor stroke.
    bool art(const Shot &shot, const std::optional<std::string> &bytes, double frameHeight,
             const std::vector<Row> &metadata);
    void takeHeading(std::string_view left, std::string_view right);
    void parameterGroup(const std::string &title, const std::vector<Row> &rows);
    double parameterHeight(const std::vector<Row> &rows) const;
    // A full-width rule at y.
    void rule();

    pdf::Font font(double size, bool bold) const;
    std::vector<pdf::TextLine> lines(std::string_view text, double size, bool bold,
                                     std::optional<double> lineWidth = std::nullopt) const;

    int page() const { return m_page; }
    double y = 0;
    std::string context;

private:
    pdf::Canvas &canvas;
    pdf::LineAscents ascents;
    const std::string title;
    const std::string kind;
    int m_page = 0;
    bool open = false;

    void draw(const pdf::TextLine &line, double x, double top);
    static std::string joined(const std::vector<Row> &rows);
};

} // namespace halvo
