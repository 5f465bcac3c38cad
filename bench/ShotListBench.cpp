#include "Bench.h"
#include "BenchLibrary.h"

#include "documents/PdfCanvas.h"
#include "documents/ShotListDocument.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

namespace {

using namespace halvo;

cairo_status_t discard(void *closure, const unsigned char *, unsigned int length)
{
    *static_cast<std::size_t *>(closure) += length;
    return CAIRO_STATUS_SUCCESS;
}

struct Line {
    std::string text;
    pdf::Font font;
    int page = 0;
    double x = 0;
    double baseline = 0;
};

// Every text line the shot list draws, with its face, page and place.
std::vector<Line> drawnLines(const ShotListContent &content)
{
    pdf::RecordingCanvas canvas(pdf::Typesetter::shared());
    ShotListDocument::draw(canvas, content, {});
    std::vector<Line> lines;
    for (const auto &op : canvas.ops())
        if (op.kind == pdf::RecordingCanvas::Kind::text)
            lines.push_back({op.text, op.font, op.page, op.rect.x, op.baseline});
    return lines;
}

// The floor: pango and cairo shaping and drawing the same lines at the same places into a PDF,
// with no breaking, measuring or page logic.
std::size_t drawPlain(const std::vector<Line> &lines)
{
    std::size_t bytes = 0;
    cairo_surface_t *surface = cairo_pdf_surface_create_for_stream(discard, &bytes, 595.28, 841.89);
    cairo_t *cr = cairo_create(surface);
    PangoLayout *layout = pango_cairo_create_layout(cr);
    PangoFontDescription *regular = pango_font_description_from_string("Nimbus Sans, Noto Sans CJK SC");
    PangoFontDescription *bold = pango_font_description_copy(regular);
    pango_font_description_set_weight(bold, PANGO_WEIGHT_BOLD);
    int page = 1;
    for (const Line &line : lines) {
        if (line.page != page) {
            cairo_show_page(cr);
            page = line.page;
        }
        PangoFontDescription *description = line.font.face == pdf::Face::sansBold ? bold : regular;
        pango_font_description_set_absolute_size(description, line.font.size * PANGO_SCALE);
        pango_layout_set_font_description(layout, description);
        pango_layout_set_text(layout, line.text.data(), int(line.text.size()));
        cairo_set_source_rgb(cr, 0.12, 0.12, 0.12);
        cairo_move_to(cr, line.x, line.baseline);
        pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(layout, 0));
    }
    pango_font_description_free(regular);
    pango_font_description_free(bold);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return bytes;
}

int shotListBench(const std::vector<std::string> &)
{
    bench::LibraryShape shape;
    shape.projects = 1;
    shape.callSheets = 0;
    Library library = bench::largeLibrary(shape);
    Project project = library.projects.front();
    std::size_t shots = 0;
    for (Act &act : project.acts) {
        shots += act.shots.size();
        for (Shot &shot : act.shots)
            shot.imageKey.reset();
    }
    std::printf("project: %zu shots\n", shots);
    const std::vector<ShotListContent> contents{
        ShotListContent(project, ShotListLanguage::chinese, false),
        ShotListContent(project, ShotListLanguage::english, false),
    };
    std::vector<std::vector<Line>> lines;
    std::size_t lineCount = 0, pageCount = 0, pdfBytes = 0;
    for (const auto &content : contents) {
        lines.push_back(drawnLines(content));
        lineCount += lines.back().size();
        pageCount += std::size_t(lines.back().back().page);
    }
    std::printf("lines drawn: %zu on %zu pages\n", lineCount, pageCount);

    const int runs = 7;
    std::size_t plainBytes = 0;
    const bench::Paired paired = bench::interleaved(
        runs,
        [&] {
            return bench::timed([&] {
                pdfBytes = 0;
                for (const auto &content : contents)
                    pdfBytes += ShotListDocument::render(content, {}).size();
            });
        },
        [&] {
            return bench::timed([&] {
                plainBytes = 0;
                for (const auto &set : lines)
                    plainBytes += drawPlain(set);
            });
        });
    std::printf("shot-list PDFs: %.1f MB, plain PDFs: %.1f MB\n", double(pdfBytes) / 1e6, double(plainBytes) / 1e6);
    bench::reportPaired("shot list, Chinese and English", "pango + cairo, same lines", "shotlist_pdf_ratio", paired);
    return 0;
}

} // namespace

HALVO_BENCH("shotlist", shotListBench);
