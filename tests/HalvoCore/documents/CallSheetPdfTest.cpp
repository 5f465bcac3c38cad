#include "CallSheetFixture.h"
#include "PdfTestSupport.h"

#include "documents/CallSheetDocument.h"
#include "documents/CallSheetGrid.h"
#include "documents/CallSheetWriter.h"
#include "documents/PdfCanvas.h"

#include <gtest/gtest.h>

#include <regex>

using namespace halvo;
using namespace halvo::pdf;

TEST(CallSheetDocument, LargeFixtureRendersForInspection)
{
    const auto f = test::largeFixture();
    for (bool english : {true, false}) {
        const std::string pdf = CallSheetDocument::render(f.project, f.sheet, english);
        test::renderForInspection(pdf, english ? QStringLiteral("large-en") : QStringLiteral("large-zh"));
        EXPECT_GT(pdf.size(), 1000u);
    }
}
