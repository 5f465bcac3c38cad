#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace halvo::pages {

// The index of the first alternative whose ideal width fits `available`; the last one when
// none fits; -1 without alternatives.
int firstFitIndex(const std::vector<double> &idealWidths, double available);

// Shows the first of its child items whose implicitWidth fits its width (the last one when
// none fits), at its full width; the others are hidden. Its implicit height is the shown
// child's, its implicit width the first child's.
//     FirstFit { width: parent.width; RowLayout { ... } ColumnLayout { ... } }
class FirstFit : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int shown READ shown NOTIFY shownChanged)
public:
    explicit FirstFit(QQuickItem *parent = nullptr);
    int shown() const { return m_shown; }

Q_SIGNALS:
    void shownChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;
    void componentComplete() override;

private:
    QList<QQuickItem *> alternatives() const;
    void watch(QQuickItem *child);
    int m_shown = -1;
};

} // namespace halvo::pages
