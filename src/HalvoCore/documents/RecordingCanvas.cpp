#include "documents/PdfCanvas.h"

#include <algorithm>
#include <cmath>

namespace halvo::pdf {

namespace {
RecordingCanvas::Op makeOp(RecordingCanvas::Kind kind, Rect rect, Color color = {})
{
    RecordingCanvas::Op op;
    op.kind = kind;
    op.rect = rect;
    op.color = color;
    return op;
}
} // namespace

void RecordingCanvas::beginPage(double width, double height)
{
    m_pages.push_back({width, height});
    m_state = {};
    m_stack.clear();
    m_open = true;
}

void RecordingCanvas::endPage() { m_open = false; }
void RecordingCanvas::save() { m_stack.push_back(m_state); }

void RecordingCanvas::restore()
{
    if (m_stack.empty())
        return;
    m_state = m_stack.back();
    m_stack.pop_back();
}

void RecordingCanvas::clip(const Rect &rect)
{
    const Rect page{rect.x + m_state.dx, rect.y + m_state.dy, rect.w, rect.h};
    m_state.clip = m_state.clipped ? m_state.clip.intersected(page) : page;
    m_state.clipped = true;
}

void RecordingCanvas::translate(double dx, double dy)
{
    m_state.dx += dx;
    m_state.dy += dy;
    m_state.transformed = true;
}

void RecordingCanvas::rotate(double) { m_state.transformed = true; }

void RecordingCanvas::record(Op op)
{
    op.page = static_cast<int>(m_pages.size());
    op.clipped = m_state.clipped;
    op.clip = m_state.clip;
    op.transformed = m_state.transformed;
    if (!m_state.transformed) {
        op.rect.x += m_state.dx;
        op.rect.y += m_state.dy;
    }
    m_ops.push_back(std::move(op));
}

void RecordingCanvas::fillRect(const Rect &rect, Color color) { record(makeOp(Kind::fill, rect, color)); }

void RecordingCanvas::strokeRect(const Rect &rect, double, Color color) { record(makeOp(Kind::stroke, rect, color)); }

void RecordingCanvas::strokeLine(double x0, double y0, double x1, double y1, double, Color color)
{
    record(makeOp(Kind::line, {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)}, color));
}

void RecordingCanvas::strokePolyline(const std::vector<std::pair<double, double>> &points, double lineWidth,
                                     Color color)
{
    Rect bounds;
    if (!points.empty()) {
        double x0 = points.front().first, x1 = x0, y0 = points.front().second, y1 = y0;
        for (const auto &[x, y] : points) {
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
        bounds = {x0, y0, x1 - x0, y1 - y0};
    }
    Op op = makeOp(Kind::polyline, bounds, color);
    op.lineWidth = lineWidth;
    op.points = points.size();
    record(std::move(op));
}

void RecordingCanvas::drawText(const TextLine &line, Font font, double x, double baseline, Color color)
{
    Op op = makeOp(Kind::text, {x, baseline - line.inkTop, line.width, line.inkTop + font.size * 0.25}, color);
    op.text = line.text;
    op.font = font;
    op.baseline = baseline;
    record(std::move(op));
}

bool RecordingCanvas::drawImage(std::string_view bytes, const Rect &rect)
{
    if (bytes.empty())
        return false;
    record(makeOp(Kind::image, rect));
    return true;
}

std::string RecordingCanvas::pageText(int page) const
{
    std::string text;
    for (const auto &op : m_ops) {
        if (op.kind != Kind::text || op.page != page)
            continue;
        if (!text.empty())
            text += '\n';
        text += op.text;
    }
    return text;
}

} // namespace halvo::pdf
