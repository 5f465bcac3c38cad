#include "FontVerification.h"
#include "RunOutcome.h"

#include "HalvoType.h"

#include <QDir>
#include <QFontDatabase>

#include <gtest/gtest.h>

using halvo::verify::FontVerification;

// The family "Inter" alone is not enough: each face must answer by its PostScript name.
TEST(FontVerificationRun, EveryFaceMustBeInTheFontDatabaseByItsPostScriptName)
{
    ASSERT_FALSE(QFontDatabase::families().contains(QStringLiteral("Inter"))) << "the test's font configuration is empty";
    const QString folder = halvo::design::fontFolders().first();
    ASSERT_GE(QFontDatabase::addApplicationFont(QDir(folder).filePath(QStringLiteral("Inter-Regular.otf"))), 0);
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("Inter")));

    const auto [output, failure] = halvo::test::outcomeOf([] { FontVerification::run(); });
    EXPECT_EQ(failure, "Inter font failed to load: Inter-Medium");
    EXPECT_EQ(output, "");

    ASSERT_EQ(halvo::design::registerFonts(), 4);
    const auto [passed, none] = halvo::test::outcomeOf([] { FontVerification::run(); });
    EXPECT_EQ(none, "");
    EXPECT_EQ(passed, "PASS: bundled Inter Regular / Medium / SemiBold / Bold available\n");
}
