#pragma once

#include "StoryboardFrame.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace halvo::pages {

// The drawing sheet's working state: the committed strokes, the stroke being drawn and an undo
// history of its own (lost when the sheet closes). Nothing reaches the store from here: the
// sheet hands `committed` to the shot page when the user saves.
class DrawingSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // What the canvas shows: the committed strokes followed by the one in progress.
    Q_PROPERTY(QVariant shown READ shown NOTIFY changed)
    Q_PROPERTY(QVariant committed READ committed NOTIFY changed)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY changed)
    Q_PROPERTY(bool canClear READ canClear NOTIFY changed)
public:
    using QObject::QObject;

    QVariant shown() const;
    QVariant committed() const { return QVariant::fromValue(StrokeList{m_strokes}); }
    bool canUndo() const { return !m_undo.empty(); }
    bool canClear() const { return !m_strokes.empty(); }
    const std::vector<Stroke> &strokes() const { return m_strokes; }
    const Stroke &current() const { return m_current; }

    // Starts over from the shot's saved strokes with an empty history.
    Q_INVOKABLE void load(const QVariant &strokes);
    // A pointer position in a canvas of width × height; the first one of a drag starts a stroke.
    Q_INVOKABLE void addPoint(double x, double y, double width, double height);
    Q_INVOKABLE void endStroke();
    Q_INVOKABLE void undo();
    Q_INVOKABLE void clear();

Q_SIGNALS:
    void changed();

private:
    std::vector<Stroke> m_strokes;
    Stroke m_current = Stroke::make({});
    std::vector<std::vector<Stroke>> m_undo;
};

// The viewer's magnification, 100 % to 400 % in steps of 50.
class StoryboardZoom : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double zoom READ zoom NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool canZoomIn READ canZoomIn NOTIFY changed)
    Q_PROPERTY(bool canZoomOut READ canZoomOut NOTIFY changed)
public:
    using QObject::QObject;
    double zoom() const { return m_zoom; }
    QString text() const;
    bool canZoomIn() const;
    bool canZoomOut() const;
    Q_INVOKABLE void zoomIn();
    Q_INVOKABLE void zoomOut();
    Q_INVOKABLE void fit();
    // The frame width at 100 % for a viewing area.
    Q_INVOKABLE static double baseWidth(double width, double height);

Q_SIGNALS:
    void changed();

private:
    void set(double zoom);
    double m_zoom = 1;
};

} // namespace halvo::pages
