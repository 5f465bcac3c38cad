#include "CallSheetLayout.h"

#include "CallSheetRules.h"

namespace halvo::pages::callsheet {

QVariantMap CallSheetLayout::columns(double width, double minimum)
{
    const ColumnLayout layout = callsheet::columns(width, minimum);
    return {{"count", layout.count}, {"width", layout.width}};
}

} // namespace halvo::pages::callsheet
