#include "HalvoGeometry.h"

#include "Geometry.h"

using namespace halvo::design;

QSizeF HalvoGeometry::sheetSize(const QSizeF &requested, const QSizeF &windowContent, const QSizeF &screenVisible)
{
    auto optional = [](const QSizeF &s) -> std::optional<Size> {
        if (s.isEmpty())
            return std::nullopt;
        return Size{s.width(), s.height()};
    };
    const Size size = halvo::design::sheetSize({requested.width(), requested.height()}, optional(windowContent),
                                               optional(screenVisible));
    return {size.width, size.height};
}

qreal HalvoGeometry::completionBarWidth(qreal trackWidth, int done, int total)
{
    return halvo::design::completionBarWidth(trackWidth, done, total);
}

int HalvoGeometry::workspaceColumnCount(qreal width, qreal minimum, qreal gap)
{
    return halvo::design::workspaceColumnCount(width, minimum, gap);
}
