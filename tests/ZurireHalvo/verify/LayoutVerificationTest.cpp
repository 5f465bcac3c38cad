#include "LayoutVerification.h"
#include "Verification.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using halvo::verify::Failure;
using halvo::verify::LayoutVerification;

namespace {

std::pair<std::string, std::string> runOn(const LayoutVerification::Hosts &hosts)
{
    std::string failure;
    testing::internal::CaptureStdout();
    try {
        LayoutVerification::run(hosts);
    } catch (const Failure &broken) {
        failure = broken.text();
    }
    return {testing::internal::GetCapturedStdout(), failure};
}

// Headings that take every property and pass on all but the line limits.
const QByteArray unlimitedPageHeading = R"(
import QtQuick
import Halvo.Design
Item {
    property string eyebrow
    property string title
    property string subtitle
    property int titleLines
    property int subtitleLines
    implicitHeight: heading.implicitHeight
    PageHeading { id: heading; width: parent.width; eyebrow: parent.eyebrow; title: parent.title }
}
)";
const QByteArray unlimitedWorkspaceHeading = R"(
import QtQuick
import Halvo.Design
Item {
    property string section
    property string title
    property string subtitle
    property int subtitleLines
    implicitHeight: heading.implicitHeight
    WorkspaceHeading { id: heading; width: parent.width; section: parent.section; title: parent.title; subtitle: parent.subtitle }
}
)";
// Short when narrow only: the subtitle is limited below 500 points.
const QByteArray narrowOnlyWorkspaceHeading = QByteArray(unlimitedWorkspaceHeading)
    .replace("subtitle: parent.subtitle }", "subtitle: parent.subtitle; subtitleLines: width < 500 ? 2 : 0 }");

} // namespace

TEST(HeadingLayoutRun, TheDesignHeadingsStayShort)
{
    const auto [output, failure] = runOn(LayoutVerification::standardHosts());
    EXPECT_EQ(failure, "");
    EXPECT_EQ(output, "PASS: long fixed headings and sheets within presenting window\n");
}

TEST(HeadingLayoutRun, AHeadingThatGrowsWithItsTextFailsWithItsHeight)
{
    const auto standard = LayoutVerification::standardHosts();
    const struct {
        const char *name;
        LayoutVerification::Hosts hosts;
        const char *failure; // a pattern
        double bound;
    } cases[] = {
        {"page title without its line limit", {unlimitedPageHeading, standard.workspaceHeading},
         "^Long fixed heading consumed the editing viewport: (\\d+\\.\\d+)$", 140},
        {"workspace subtitle without its line limit", {standard.pageHeading, unlimitedWorkspaceHeading},
         "^Long workspace subtitle expanded the fixed header: 430\\.0 / (\\d+\\.\\d+)$", 240},
        {"workspace subtitle limited only when narrow", {standard.pageHeading, narrowOnlyWorkspaceHeading},
         "^Long workspace subtitle expanded the fixed header: 640\\.0 / (\\d+\\.\\d+)$", 240},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto [output, failure] = runOn(c.hosts);
        const auto match = QRegularExpression(c.failure).match(QString::fromStdString(failure));
        ASSERT_TRUE(match.hasMatch()) << failure;
        EXPECT_GE(match.captured(1).toDouble(), c.bound);
        EXPECT_EQ(output, "");
    }
}
