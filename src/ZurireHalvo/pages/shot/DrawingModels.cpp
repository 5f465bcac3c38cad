#include "DrawingModels.h"

#include "ShotRules.h"

namespace halvo::pages {

QVariant DrawingSheetModel::shown() const
{
    StrokeList list{m_strokes};
    list.strokes.push_back(m_current);
    return QVariant::fromValue(list);
}

void DrawingSheetModel::load(const QVariant &strokes)
{
    m_strokes = strokes.value<StrokeList>().strokes;
    m_current = Stroke::make({});
    m_undo.clear();
    Q_EMIT changed();
}

void DrawingSheetModel::addPoint(double x, double y, double width, double height)
{
    m_current.points.push_back({clampFraction(x / width), clampFraction(y / height)});
    Q_EMIT changed();
}

void DrawingSheetModel::endStroke()
{
    if (!m_current.points.empty()) {
        m_undo.push_back(m_strokes);
        m_strokes.push_back(m_current);
    }
    m_current = Stroke::make({});
    Q_EMIT changed();
}

void DrawingSheetModel::undo()
{
    if (m_undo.empty())
        return;
    m_strokes = std::move(m_undo.back());
    m_undo.pop_back();
    Q_EMIT changed();
}

void DrawingSheetModel::clear()
{
    m_undo.push_back(m_strokes);
    m_strokes.clear();
    Q_EMIT changed();
}

QString StoryboardZoom::text() const { return zoomText(m_zoom); }

bool StoryboardZoom::canZoomIn() const { return m_zoom < maxZoom; }

bool StoryboardZoom::canZoomOut() const { return m_zoom > minZoom; }

void StoryboardZoom::zoomIn() { set(pages::zoomIn(m_zoom)); }

void StoryboardZoom::zoomOut() { set(pages::zoomOut(m_zoom)); }

void StoryboardZoom::fit() { set(1); }

double StoryboardZoom::baseWidth(double width, double height) { return viewerBaseWidth(width, height); }

void StoryboardZoom::set(double zoom)
{
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    Q_EMIT changed();
}

} // namespace halvo::pages
