#include "LayoutVerification.h"
#include "TestWindow.h"
#include "RunOutcome.h"
#include "store/HalvoStore.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using halvo::verify::LayoutVerification;

namespace {

halvo::test::RunOutcome runOn(const LayoutVerification::Hosts &hosts)
{
    return halvo::test::outcomeOf([&] { LayoutVerification::run(hosts); });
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

// A search page whose header is short and whose results list holds, in one language, a notice
// far taller than a compact window.
QByteArray searchPageTallIn(const char *language)
{
    return QByteArray(R"(
import QtQuick
import Halvo.Pages
Item {
    id: page
    property string query
    Rectangle { id: header; width: parent.width; height: 40 }
    Flickable {
        objectName: "search-results"
        y: header.height
        width: parent.width
        contentHeight: notice.implicitHeight
        Text {
            id: notice
            width: page.width
            wrapMode: Text.Wrap
            text: PageServices.store.preferences.language === "LANGUAGE" ? "Long notice 很长的提示 ".repeat(300) + page.query : ""
        }
    }
}
)").replace("LANGUAGE", language);
}

const char *headingsPass = "PASS: long fixed headings and sheets within presenting window\n";

// The stored language preference, as a newly opened store reads it.
std::string storedLanguage()
{
    QTemporaryDir folder;
    return halvo::HalvoStore(folder.path()).preferences().language();
}

} // namespace

TEST(HeadingLayoutRun, TheDesignHeadingsAndSearchPageStayShort)
{
    halvo::test::TestSettings settings;
    QTemporaryDir folder;
    halvo::HalvoStore(folder.path()).preferences().setLanguage("en");
    const auto [output, failure] = runOn(LayoutVerification::standardHosts());
    EXPECT_EQ(failure, "");
    EXPECT_EQ(output, std::string(headingsPass)
                          + "PASS: search empty/results layout stays bounded at supported narrow and wide "
                            "proposals in both languages\n");
    EXPECT_EQ(storedLanguage(), "en");
}

TEST(HeadingLayoutRun, SearchResultsTallerThanACompactWindowFailAndKeepTheLanguage)
{
    halvo::test::TestSettings settings;
    QTemporaryDir folder;
    halvo::HalvoStore(folder.path()).preferences().setLanguage("zh");
    auto hosts = LayoutVerification::standardHosts();
    for (const char *language : {"zh", "en"}) {
        SCOPED_TRACE(language);
        hosts.searchPage = searchPageTallIn(language);
        const auto [output, failure] = runOn(hosts);
        const auto match = QRegularExpression(QStringLiteral(
            "^Search minimum height exceeds a compact window: %1 / 640\\.0 / (\\d+\\.\\d+)$").arg(language))
                               .match(QString::fromStdString(failure));
        ASSERT_TRUE(match.hasMatch()) << failure;
        EXPECT_GE(match.captured(1).toDouble(), 600);
        EXPECT_EQ(output, headingsPass);
        EXPECT_EQ(storedLanguage(), "zh");
    }
}

TEST(HeadingLayoutRun, AHeadingThatGrowsWithItsTextFailsWithItsHeight)
{
    const auto standard = LayoutVerification::standardHosts();
    const QByteArray search = standard.searchPage;
    const struct {
        const char *name;
        LayoutVerification::Hosts hosts;
        const char *failure; // a pattern
        double bound;
    } cases[] = {
        {"page title without its line limit", {unlimitedPageHeading, standard.workspaceHeading, search},
         "^Long fixed heading consumed the editing viewport: (\\d+\\.\\d+)$", 140},
        {"workspace subtitle without its line limit", {standard.pageHeading, unlimitedWorkspaceHeading, search},
         "^Long workspace subtitle expanded the fixed header: 430\\.0 / (\\d+\\.\\d+)$", 240},
        {"workspace subtitle limited only when narrow", {standard.pageHeading, narrowOnlyWorkspaceHeading, search},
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
