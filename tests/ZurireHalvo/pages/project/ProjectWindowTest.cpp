#include "HalvoCore/documents/PdfTestSupport.h"
#include "AlertCheck.h"
#include "GlyphCheck.h"
#include "PageFixture.h"
#include "TestWindow.h"

#include <QAccessible>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace halvo::test {
namespace {

// The project page in the program's window over a real store.
class ProjectWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        w = std::make_unique<TestWindow>(dir.path());
        ASSERT_TRUE(w->firstFrame());
        project = w->store().addProject("港口夜戏 / Harbour Night: a very long production title that wraps", "林导演 Lin");
        w->store().flush();
        w->settle();
    }
    QString pid() const { return QString::fromStdString(project.text()); }
    void open()
    {
        ASSERT_TRUE(w->shell()->go("project/" + pid()));
        w->settle();
        ASSERT_TRUE(w->find("page-project"));
    }
    void click(const QString &name) { ASSERT_TRUE(w->click(name)) << name.toStdString(); }
    void section(int index) { click("workspace-tab-" + QString::number(index)); }
    QTemporaryDir dir;
    std::unique_ptr<TestWindow> w;
    Uuid project;
};

TEST_F(ProjectWindow, AddActThenShot)
{
    open();
    w->grab("project-overview-empty-zh");
    click("overview-add-act");
    ASSERT_EQ(w->store().project(project)->acts.size(), 1u);
    const Uuid act = w->store().project(project)->acts[0].id;
    EXPECT_EQ(w->shell()->navigation()->routeKey(), "act/" + pid() + "/" + QString::fromStdString(act.text()));
    click("act-add-shot");
    ASSERT_EQ(w->store().act(project, act)->shots.size(), 1u);
    EXPECT_TRUE(w->shell()->navigation()->routeKey().startsWith("shot/"));
}

// Every symbol the overview shows draws something, the act rows' arrows among them.
TEST_F(ProjectWindow, OverviewSymbolsAreDrawn)
{
    w->store().addAct(project);
    w->window->resize(1600, 1000);
    open();
    const GlyphsShown shown = glyphsShown(w->window->contentItem(), w->engine);
    EXPECT_TRUE(shown.drawn.contains("arrow.right")) << shown.drawn.join(", ").toStdString();
    EXPECT_EQ(shown.blank.join(", ").toStdString(), "");
    w->grab("project-overview-act-row");
}

TEST_F(ProjectWindow, AddStaffMemberFocusesItsName)
{
    open();
    section(1);
    click("halvo-edit-toggle");
    click("halvo-add");
    QTest::qWait(50);
    const auto members = w->store().project(project)->halvo();
    ASSERT_EQ(members.size(), 1u);
    QQuickItem *name = w->find("halvo-name-" + QString::fromStdString(members[0].id.text()));
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->hasActiveFocus());
    w->type("Ana");
    EXPECT_EQ(w->store().project(project)->halvo()[0].name, "Ana");
    w->grab("project-people-edit-zh");
}

TEST_F(ProjectWindow, MergeTwoSameNameMembersAfterConfirmation)
{
    HalvoMember a = HalvoMember::make(HalvoRole::gaffer, "Ana");
    HalvoMember b = HalvoMember::make(HalvoRole::grip, "ana ");
    w->store().updateProject(project, [&](Project &p) { p.setHalvo({a, b}); });
    w->shell()->pageMemory()->setChoice("project/" + pid(), "project-section", 1);
    w->shell()->pageMemory()->setPanel("project/" + pid(), "halvo-editor", true);
    w->window->resize(1380, 2000); // both member blocks in view
    open();
    const QString ida = QString::fromStdString(a.id.text()), idb = QString::fromStdString(b.id.text());
    click("halvo-merge-" + ida + "-" + idb);
    EXPECT_EQ(w->store().project(project)->halvo().size(), 2u); // nothing until confirmed
    w->grab("project-people-merge-zh");
    click("halvo-merge-confirm");
    const auto merged = w->store().project(project)->halvo();
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].id, a.id);
}

// Staff names stay editable in a project this account may not edit; each refused keystroke
// snaps the field back to the stored name.
TEST_F(ProjectWindow, RefusedStaffNameSnapsBack)
{
    HalvoMember a = HalvoMember::make(HalvoRole::gaffer, "Ana");
    w->store().updateProject(project, [&](Project &p) { p.setHalvo({a}); });
    ASSERT_TRUE(w->store().flush());
    w->store().sharing().updateAccess({accessFor(project, "viewer")});
    w->shell()->pageMemory()->setChoice("project/" + pid(), "project-section", 1);
    w->shell()->pageMemory()->setPanel("project/" + pid(), "halvo-editor", true);
    open();
    QQuickItem *name = w->find("halvo-name-" + QString::fromStdString(a.id.text()));
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->isEnabled());
    name->forceActiveFocus();
    w->type("x");
    EXPECT_EQ(w->store().project(project)->halvo()[0].name, "Ana");
    EXPECT_EQ(name->property("text").toString(), "Ana");
    EXPECT_TRUE(w->store().notices().error().has_value());
    QQuickItem *phone = w->find("halvo-" + QString::fromStdString(a.id.text()) + "-phone");
    ASSERT_TRUE(phone);
    EXPECT_FALSE(phone->property("field").value<QQuickItem *>()->isEnabled());
}

// The controls a screen reader reaches: every shown button, box and field has a name.
QStringList unnamedControls(QAccessibleInterface *node, int depth = 0)
{
    QStringList unnamed;
    if (!node || depth > 60)
        return unnamed;
    static const QList<QAccessible::Role> controls = {QAccessible::Button, QAccessible::CheckBox,
        QAccessible::RadioButton, QAccessible::ComboBox, QAccessible::EditableText};
    const bool shown = !node->state().invisible && !node->state().offscreen;
    if (shown && controls.contains(node->role()) && node->text(QAccessible::Name).trimmed().isEmpty())
        unnamed.append(node->object() ? node->object()->objectName() + " (" + node->object()->metaObject()->className() + ")" : "?");
    for (int i = 0; i < node->childCount(); ++i)
        unnamed += unnamedControls(node->child(i), depth + 1);
    return unnamed;
}

TEST(ProjectPagesAccessibility, EveryShownControlHasAName)
{
    QAccessible::setActive(true); // before the window: controls name themselves when built
    QTemporaryDir dir;
    TestWindow w(dir.path());
    ASSERT_TRUE(w.firstFrame());
    const Uuid project = w.store().addProject("Harbour", "Lin");
    const Uuid act = w.store().addAct(project);
    w.store().addShot(project, act, std::nullopt);
    w.store().updateProject(project, [](Project &p) { p.setHalvo({HalvoMember::make(HalvoRole::gaffer, "Kai")}); });
    const QString pid = QString::fromStdString(project.text());
    w.shell()->pageMemory()->setPanel("project/" + pid, "halvo-editor", true);
    const QStringList routes = {"project/" + pid, "act/" + pid + "/" + QString::fromStdString(act.text()), "library"};
    // The page of the route, without the window's own sidebar and header.
    const auto unnamedOnPage = [&] {
        QQuickItem *page = w.find("page-" + w.shell()->navigation()->routeKind());
        return page ? unnamedControls(QAccessible::queryAccessibleInterface(page)).join(", ").toStdString() : "no page";
    };
    for (const QString &route : routes) {
        w.shell()->go(route);
        w.settle();
        ASSERT_EQ(w.shell()->navigation()->routeKey(), route);
        EXPECT_EQ(unnamedOnPage(), "") << route.toStdString();
    }
    w.shell()->pageMemory()->setChoice("project/" + pid, "project-section", 1);
    w.shell()->go("project/" + pid);
    w.settle();
    EXPECT_EQ(unnamedOnPage(), "") << "people";
}

// Removing a staff member or a cast entry asks first, in an alert whose message is the whole
// question (wrapped, at the minimum window size too) and whose removal is destructive; Escape
// keeps the entry.
TEST_F(ProjectWindow, StaffAndCastRemovalsAskInAnAlert)
{
    const HalvoMember member = HalvoMember::make(HalvoRole::gaffer, "Ana");
    w->store().updateProject(project, [&](Project &p) {
        p.setHalvo({member});
        p.setCast({CastMember::make("A", "Zhou")});
    });
    w->shell()->pageMemory()->setChoice("project/" + pid(), "project-section", 1);
    w->shell()->pageMemory()->setPanel("project/" + pid(), "halvo-editor", true);
    w->shell()->pageMemory()->setPanel("project/" + pid(), "cast-editor", true);
    // The narrowest window, tall enough to show both editors.
    w->window->resize(w->window->minimumWidth(), 2000);
    open();
    const QString memberID = QString::fromStdString(member.id.text());
    const QString castID = QString::fromStdString(w->store().project(project)->cast()[0].id.text());
    struct Case {
        QString button, alert, accept, zh, en;
    };
    const Case cases[] = {
        {"halvo-remove-" + memberID, "halvo-remove-dialog", "halvo-remove-confirm",
         "从项目移除这位人员？已有通告会在下次同步项目人员时移除此人。",
         "Remove this project person? Existing call sheets remove this person when you next sync project people."},
        {"cast-remove-" + castID, "cast-remove-dialog", "cast-remove-confirm", "移除这条演员信息？", "Remove this cast entry?"},
    };
    for (const Case &c : cases)
        for (const char *language : {"zh", "en"}) {
            w->store().preferences().setLanguage(language);
            w->settle();
            click(c.button);
            EXPECT_EQ(alertFault(w->window, QString(language) == "zh" ? c.zh : c.en, c.accept), "")
                << c.alert.toStdString() << " " << language;
            w->grab(c.alert + "-" + language);
            QTest::keyClick(w->window, Qt::Key_Escape);
            QTest::qWait(400); // the alert's exit transition
            QQuickItem *accept = w->find(c.accept);
            EXPECT_FALSE(accept && accept->isVisible());
        }
    EXPECT_EQ(w->store().project(project)->halvo().size(), 1u);
    EXPECT_EQ(w->store().project(project)->cast().size(), 1u);
    click("halvo-remove-" + memberID);
    click("halvo-remove-confirm");
    EXPECT_TRUE(w->store().project(project)->halvo().empty());
    click("cast-remove-" + castID);
    click("cast-remove-confirm");
    EXPECT_FALSE(w->store().project(project)->castMembers.has_value());
}

// The export menu saves the storyboard through the save panel, in the language chosen there.
TEST(ProjectExportWindow, StoryboardFromTheExportMenu)
{
    QTemporaryDir dir;
    auto panels = std::make_shared<PdfPanels>();
    const QString target = dir.filePath("board.pdf");
    panels->pdfAnswer = PdfTarget{target, PDFLanguage::english};
    QStringList opened;
    TestWindow::Options options;
    options.platform = [&](StorePlatform &p) {
        p.panels = panels;
        p.openFile = [&](const QString &path) { opened.append(path); };
    };
    TestWindow w(dir.filePath("data"), options);
    ASSERT_TRUE(w.firstFrame());
    const Uuid project = w.store().addProject("Harbour/Night", "Lin");
    w.store().addAct(project);
    ASSERT_TRUE(w.shell()->go("project/" + QString::fromStdString(project.text())));
    w.settle();
    const auto click = [&](const QString &name) {
        QQuickItem *item = w.find(name);
        ASSERT_TRUE(item && item->isVisible()) << name.toStdString();
        QTest::mouseClick(w.window, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        w.settle();
    };
    click("export-menu");
    EXPECT_TRUE(w.find("export-shot-list")->isEnabled());
    click("export-storyboard");
    EXPECT_EQ(panels->pdfProposed, "Harbour-Night-Storyboard.pdf");
    EXPECT_EQ(panels->pdfInterface, "zh");
    EXPECT_NE(pdfText(readFile(target)).find("Independent shooting order"), std::string::npos);
    EXPECT_EQ(opened, QStringList{target});
}

// The sections show the project's people and title, in both languages and at a narrow width.
TEST_F(ProjectWindow, SectionsShowTheProject)
{
    const CastMember zhou = CastMember::make("A 角", "周 Zhou");
    w->store().updateProject(project, [&](Project &p) {
        p.setCast({zhou, CastMember::make("", "")});
        p.setHalvo({HalvoMember::make(HalvoRole::cinematographer, "Kai")});
    });
    const Uuid act = w->store().addAct(project);
    for (int i = 0; i < 3; ++i)
        w->store().addShot(project, act, std::nullopt);
    const auto text = [&](const QString &name, const char *property) {
        QQuickItem *item = w->find(name);
        EXPECT_TRUE(item && item->isVisible()) << name.toStdString();
        return item ? item->property(property).toString() : QString();
    };
    open();
    // The director counts among the staff.
    EXPECT_EQ(text("overview-people-line", "text"), QStringLiteral("2 位组员 · 2 位演员"));
    w->grab("project-overview-zh");
    section(1);
    w->grab("project-people-summary-zh");
    section(3);
    EXPECT_EQ(text("project-name", "value").toStdString(), w->store().project(project)->title);
    w->grab("project-details-zh");
    w->store().preferences().setLanguage("en");
    w->store().preferences().setAppearance("dark");
    section(0);
    w->grab("project-overview-en-dark");
    w->window->resize(1000, 800);
    section(1);
    click("cast-edit-toggle");
    const QString actor = "cast-actor-" + QString::fromStdString(zhou.id.text());
    EXPECT_EQ(text(actor, "value"), QStringLiteral("周 Zhou"));
    if (QQuickItem *field = w->find(actor)) {
        const QRectF box = field->mapRectToScene(QRectF(0, 0, field->width(), field->height()));
        EXPECT_GE(box.left(), 0);
        EXPECT_LE(box.right(), w->window->width());
    }
    w->grab("project-people-cast-edit-narrow-en");
}

} // namespace
} // namespace halvo::test
