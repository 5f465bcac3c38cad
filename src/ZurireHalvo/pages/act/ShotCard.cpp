#include "ShotCard.h"

namespace halvo::pages {

void ShotCard::setRow(const QVariantMap &row)
{
    if (row == m_row)
        return;
    m_row = row;
    Q_EMIT changed();
}

} // namespace halvo::pages
