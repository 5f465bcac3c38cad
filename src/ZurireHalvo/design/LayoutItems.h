#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include "Geometry.h"

// Thin Qt Quick containers over the pure geometry of Geometry.h. Each lays out its visible child
// items (Repeaters excluded): a child's ideal width is its implicitWidth and its height at a
// width is its implicitHeight once that width is set. The container's implicit size is the
// geometry's answer without a proposed width (implicitWidth) and at its current width
// (implicitHeight).
class HalvoLayoutBase : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(qreal gap READ gap WRITE setGap NOTIFY gapChanged)

public:
    explicit HalvoLayoutBase(QQuickItem *parent = nullptr);
    ~HalvoLayoutBase() override;

    qreal gap() const { return m_gap; }
    void setGap(qreal gap);
    // Lays out now (tests and callers that read the result in the same turn).
    Q_INVOKABLE void forceLayout();

Q_SIGNALS:
    void gapChanged();

protected:
    void updatePolish() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void componentComplete() override;

    QList<QQuickItem *> laidOutChildren() const;
    halvo::design::Children measure(const QList<QQuickItem *> &items) const;
    void place(const QList<QQuickItem *> &items, const std::vector<halvo::design::Frame> &frames);
    void relayout();

    virtual halvo::design::Size sizeFor(const halvo::design::Children &children, std::optional<double> width) const = 0;
    virtual std::vector<halvo::design::Frame> framesFor(const halvo::design::Children &children,
                                                        double width) const = 0;

private:
    void requestLayout();
    void watch(QQuickItem *child);
    qreal m_gap = 0;
    bool m_laying = false;
};

// Main and side column: side by side from 840 wide, else stacked.
class HalvoWorkLayout : public HalvoLayoutBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal sideWidth READ sideWidth WRITE setSideWidth NOTIFY sideWidthChanged)

public:
    using HalvoLayoutBase::HalvoLayoutBase;
    qreal sideWidth() const { return m_sideWidth; }
    void setSideWidth(qreal w);

Q_SIGNALS:
    void sideWidthChanged();

protected:
    halvo::design::Size sizeFor(const halvo::design::Children &c, std::optional<double> width) const override;
    std::vector<halvo::design::Frame> framesFor(const halvo::design::Children &c, double width) const override;

private:
    qreal m_sideWidth = 300;
};

// Title block and actions side by side while the title keeps minimumTitle, else stacked.
class HalvoHeaderLayout : public HalvoLayoutBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal minimumTitle READ minimumTitle WRITE setMinimumTitle NOTIFY minimumTitleChanged)

public:
    using HalvoLayoutBase::HalvoLayoutBase;
    qreal minimumTitle() const { return m_minimumTitle; }
    void setMinimumTitle(qreal w);

Q_SIGNALS:
    void minimumTitleChanged();

protected:
    halvo::design::Size sizeFor(const halvo::design::Children &c, std::optional<double> width) const override;
    std::vector<halvo::design::Frame> framesFor(const halvo::design::Children &c, double width) const override;

private:
    qreal m_minimumTitle = 160;
};

// Buttons in rows that wrap.
class HalvoActionWrap : public HalvoLayoutBase {
    Q_OBJECT
    QML_ELEMENT

public:
    using HalvoLayoutBase::HalvoLayoutBase;

protected:
    halvo::design::Size sizeFor(const halvo::design::Children &c, std::optional<double> width) const override;
    std::vector<halvo::design::Frame> framesFor(const halvo::design::Children &c, double width) const override;
};

// Two equal columns when 2 x minimum + gap fits, else one.
class WorkspaceColumns : public HalvoLayoutBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal minimum READ minimum WRITE setMinimum NOTIFY minimumChanged)
    Q_PROPERTY(int columns READ columns NOTIFY columnsChanged)

public:
    using HalvoLayoutBase::HalvoLayoutBase;
    qreal minimum() const { return m_minimum; }
    void setMinimum(qreal m);
    int columns() const { return m_columns; }

Q_SIGNALS:
    void minimumChanged();
    void columnsChanged();

protected:
    halvo::design::Size sizeFor(const halvo::design::Children &c, std::optional<double> width) const override;
    std::vector<halvo::design::Frame> framesFor(const halvo::design::Children &c, double width) const override;

private:
    qreal m_minimum = 300;
    mutable int m_columns = 1;
};
