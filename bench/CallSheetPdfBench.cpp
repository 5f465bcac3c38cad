// halvo-bench callsheet: the large fixture sheet rendered as PDF (front, back, supplements) against
// the bare cost of laying out and drawing the same strings at the same sizes with pango and cairo.

#include "Bench.h"

#include "../tests/HalvoCore/documents/CallSheetFixture.h"

#include "documents/CallSheetDocument.h"
#include "documents/PdfCanvas.h"
#include "documents/TypesetterPrivate.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

namespace {

using namespace halvo;

struct Drawn {
    std::string text;
    pdf::Font font;
    int page;
};

cairo_status_t discard(void *, const unsigned char *, unsigned int) { return CAIRO_STATUS_SUCCESS; }

std::size_t plainDrawing(const std::vector<Drawn> &strings, int pages)
{
    auto &impl = pdf::Typesetter::shared().impl();
    cairo_surface_t *surface = cairo_pdf_surface_create_for_stream(discard, nullptr, 612, 792);
    cairo_t *cr = cairo_create(surface);
    int page = 1;
    double y = 20;
    for (const auto &item : strings) {
        for (; page < item.page; ++page) {
            cairo_show_page(cr);
            y = 20;
        }
        PangoLayout *layout = pango_layout_new(impl.context);
        pango_layout_set_font_description(layout, impl.description(item.font));
        pango_layout_set_text(layout, item.text.data(), int(item.text.size()));
        cairo_move_to(cr, 30, y);
        pango_cairo_show_layout(cr, layout);
        g_object_unref(layout);
        y = y > 760 ? 20 : y + 3;
    }
    for (; page <= pages; ++page)
        cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return strings.size();
}

int run(const std::vector<std::string> &)
{
    const auto fixture = test::largeFixture();
    constexpr int renders = 20;
    pdf::RecordingCanvas recording(pdf::Typesetter::shared());
    CallSheetDocument::draw(recording, fixture.project, fixture.sheet, true);
    std::vector<Drawn> strings;
    for (const auto &op : recording.ops())
        if (op.kind == pdf::RecordingCanvas::Kind::text)
            strings.push_back({op.text, op.font, op.page});
    const int pages = int(recording.pages().size());
    std::size_t bytes = 0;
    const bench::Paired paired = bench::interleaved(
        bench::minimumPairs,
        [&] {
            return bench::timed([&] {
                for (int i = 0; i < renders; ++i)
                    bytes = CallSheetDocument::render(fixture.project, fixture.sheet, i % 2 == 0).size();
            });
        },
        [&] {
            return bench::timed([&] {
                for (int i = 0; i < renders; ++i)
                    plainDrawing(strings, pages);
            });
        });
    std::printf("pages %d, drawn lines %zu, PDF %zu bytes\n", pages, strings.size(), bytes);
    bench::reportPaired("call sheet, 20 renders", "pango + cairo, same strings, 20 times", "callsheet_pdf_ratio",
                        paired);
    return 0;
}

HALVO_BENCH("callsheet", run);

} // namespace
