#include "documents/PdfCanvas.h"
#include "documents/TypesetterPrivate.h"

#include "model/HalvoError.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace halvo::pdf {

Rect Rect::intersected(const Rect &o) const
{
    const double x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const double x1 = std::min(right(), o.right()), y1 = std::min(bottom(), o.bottom());
    return {x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)};
}

bool Rect::contains(const Rect &inner, double tolerance) const
{
    return inner.x >= x - tolerance && inner.y >= y - tolerance && inner.right() <= right() + tolerance
        && inner.bottom() <= bottom() + tolerance;
}

namespace {

cairo_status_t appendBytes(void *closure, const unsigned char *data, unsigned int length)
{
    static_cast<std::string *>(closure)->append(reinterpret_cast<const char *>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

struct JpegInfo {
    int width = 0;
    int height = 0;
};

// Reads the frame size from the start-of-frame segment; none when the bytes are no JPEG.
std::optional<JpegInfo> jpegInfo(std::string_view bytes)
{
    auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    if (bytes.size() < 4 || at(0) != 0xFF || at(1) != 0xD8)
        return std::nullopt;
    std::size_t i = 2;
    while (i + 4 <= bytes.size()) {
        if (at(i) != 0xFF)
            return std::nullopt;
        const std::uint8_t marker = at(i + 1);
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        const std::size_t length = (std::size_t(at(i + 2)) << 8) | at(i + 3);
        if (length < 2 || i + 2 + length > bytes.size())
            return std::nullopt;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7)
                return std::nullopt;
            JpegInfo info;
            info.height = (int(at(i + 5)) << 8) | at(i + 6);
            info.width = (int(at(i + 7)) << 8) | at(i + 8);
            if (info.width <= 0 || info.height <= 0)
                return std::nullopt;
            return info;
        }
        if (marker == 0xDA || marker == 0xD9)
            return std::nullopt;
        i += 2 + length;
    }
    return std::nullopt;
}

struct PngReader {
    std::string_view bytes;
    std::size_t offset = 0;
};

cairo_status_t readPng(void *closure, unsigned char *data, unsigned int length)
{
    auto *reader = static_cast<PngReader *>(closure);
    if (reader->bytes.size() - reader->offset < length)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes.data() + reader->offset, length);
    reader->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

void setColor(cairo_t *cr, Color c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

} // namespace

struct PdfCanvas::Private {
    std::string data;
    cairo_surface_t *surface = nullptr;
    cairo_t *cr = nullptr;
    bool pageOpen = false;
    bool finished = false;
    int pages = 0;
};

PdfCanvas::PdfCanvas(Typesetter &typesetter, double defaultWidth, double defaultHeight)
    : Canvas(typesetter), d(std::make_unique<Private>())
{
    d->surface = cairo_pdf_surface_create_for_stream(appendBytes, &d->data, defaultWidth, defaultHeight);
    if (cairo_surface_status(d->surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(d->surface);
        throw HalvoError::invalidBackup();
    }
    cairo_pdf_surface_set_metadata(d->surface, CAIRO_PDF_METADATA_CREATOR, "");
    d->cr = cairo_create(d->surface);
    if (cairo_status(d->cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(d->cr);
        cairo_surface_destroy(d->surface);
        throw HalvoError::invalidBackup();
    }
}

PdfCanvas::~PdfCanvas()
{
    if (d->cr)
        cairo_destroy(d->cr);
    if (d->surface) {
        if (!d->finished)
            cairo_surface_finish(d->surface);
        cairo_surface_destroy(d->surface);
    }
}

void PdfCanvas::beginPage(double width, double height)
{
    if (d->pageOpen)
        endPage();
    cairo_pdf_surface_set_size(d->surface, width, height);
    cairo_identity_matrix(d->cr);
    cairo_reset_clip(d->cr);
    d->pageOpen = true;
    ++d->pages;
}

void PdfCanvas::endPage()
{
    if (!d->pageOpen)
        return;
    cairo_show_page(d->cr);
    d->pageOpen = false;
}

void PdfCanvas::save() { cairo_save(d->cr); }
void PdfCanvas::restore() { cairo_restore(d->cr); }

void PdfCanvas::clip(const Rect &r)
{
    cairo_rectangle(d->cr, r.x, r.y, r.w, r.h);
    cairo_clip(d->cr);
}

void PdfCanvas::translate(double dx, double dy) { cairo_translate(d->cr, dx, dy); }
// Cairo's y axis points down, so a counter-clockwise turn on the page is a negative angle.
void PdfCanvas::rotate(double radians) { cairo_rotate(d->cr, -radians); }

void PdfCanvas::fillRect(const Rect &r, Color color)
{
    setColor(d->cr, color);
    cairo_rectangle(d->cr, r.x, r.y, r.w, r.h);
    cairo_fill(d->cr);
}

void PdfCanvas::strokeRect(const Rect &r, double lineWidth, Color color)
{
    setColor(d->cr, color);
    cairo_set_line_width(d->cr, lineWidth);
    cairo_rectangle(d->cr, r.x, r.y, r.w, r.h);
    cairo_stroke(d->cr);
}

void PdfCanvas::strokeLine(double x0, double y0, double x1, double y1, double lineWidth, Color color)
{
    setColor(d->cr, color);
    cairo_set_line_width(d->cr, lineWidth);
    cairo_set_line_cap(d->cr, CAIRO_LINE_CAP_BUTT);
    cairo_move_to(d->cr, x0, y0);
    cairo_line_to(d->cr, x1, y1);
    cairo_stroke(d->cr);
}

void PdfCanvas::strokePolyline(const std::vector<std::pair<double, double>> &points, double lineWidth, Color color)
{
    if (points.empty())
        return;
    setColor(d->cr, color);
    cairo_set_line_width(d->cr, lineWidth);
    cairo_set_line_cap(d->cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(d->cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(d->cr, points.front().first, points.front().second);
    for (std::size_t i = 1; i < points.size(); ++i)
        cairo_line_to(d->cr, points[i].first, points[i].second);
    if (points.size() == 1)
        cairo_line_to(d->cr, points.front().first, points.front().second);
    cairo_stroke(d->cr);
}

void PdfCanvas::drawText(const TextLine &line, Font font, double x, double baseline, Color color)
{
    if (line.text.empty())
        return;
    auto &impl = typesetter().impl();
    PangoLayout *layout = nullptr;
    if (line.shaped && line.font == font)
        layout = static_cast<PangoLayout *>(const_cast<void *>(line.shaped.get()));
    std::shared_ptr<const void> owned;
    if (!layout) {
        layout = impl.layout(line.text, font);
        owned = std::shared_ptr<const void>(layout, [](const void *p) { g_object_unref(const_cast<void *>(p)); });
    }
    setColor(d->cr, color);
    cairo_move_to(d->cr, x, baseline);
    pango_cairo_show_layout_line(d->cr, pango_layout_get_line_readonly(layout, 0));
    cairo_new_path(d->cr);
}

bool PdfCanvas::drawImage(std::string_view bytes, const Rect &rect)
{
    if (rect.isEmpty())
        return false;
    cairo_surface_t *image = nullptr;
    int width = 0, height = 0;
    if (const auto info = jpegInfo(bytes)) {
        width = info->width;
        height = info->height;
        // The pixels are never read: the PDF embeds the JPEG bytes themselves.
        image = cairo_image_surface_create(CAIRO_FORMAT_A1, width, height);
        if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(image);
            return false;
        }
        auto *copy = new std::string(bytes);
        cairo_surface_set_mime_data(
            image, CAIRO_MIME_TYPE_JPEG, reinterpret_cast<const unsigned char *>(copy->data()), copy->size(),
            [](void *p) { delete static_cast<std::string *>(p); }, copy);
    } else {
        PngReader reader{bytes, 0};
        image = cairo_image_surface_create_from_png_stream(readPng, &reader);
        if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(image);
            return false;
        }
        width = cairo_image_surface_get_width(image);
        height = cairo_image_surface_get_height(image);
    }
    cairo_save(d->cr);
    cairo_rectangle(d->cr, rect.x, rect.y, rect.w, rect.h);
    cairo_clip(d->cr);
    cairo_translate(d->cr, rect.x, rect.y);
    cairo_scale(d->cr, rect.w / width, rect.h / height);
    cairo_set_source_surface(d->cr, image, 0, 0);
    cairo_paint(d->cr);
    cairo_restore(d->cr);
    cairo_surface_destroy(image);
    return true;
}

std::string PdfCanvas::finish()
{
    if (d->finished)
        return d->data;
    endPage();
    cairo_destroy(d->cr);
    d->cr = nullptr;
    cairo_surface_finish(d->surface);
    const cairo_status_t status = cairo_surface_status(d->surface);
    d->finished = true;
    if (status != CAIRO_STATUS_SUCCESS)
        throw HalvoError::invalidBackup();
    // Cairo always writes a creator entry; blank the empty one in place so offsets stay valid.
    static constexpr std::string_view emptyCreator = "/Creator ()";
    const std::size_t at = d->data.rfind(emptyCreator);
    if (at != std::string::npos)
        d->data.replace(at, emptyCreator.size(), std::string(emptyCreator.size(), ' '));
    return std::move(d->data);
}

} // namespace halvo::pdf
