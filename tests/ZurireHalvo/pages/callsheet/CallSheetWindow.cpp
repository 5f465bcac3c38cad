#include "CallSheetEditors.h"
#include "CallSheetRules.h"
#include "CallSheetWorkspace.h"
#include "AlertCheck.h"
#include "Palette.h"
#include "TestWindow.h"

#include "callsheet/CallSheetModel.h"
#include "store/StoreFixture.h"

#include <QAccessible>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::pages::callsheet;

namespace {

QQuickItem *findIn(QQuickWindow *window, const QString &name)
{
    // The overlay (dialogs, menus, popups) sits beside the content item.
    if (!window)
        return nullptr;
    QQuickItem *root = window->contentItem();
    while (root->parentItem())
        root = root->parentItem();
    if (QQuickItem *item = test::TestWindow::search(root, name))
        return item;
    return window->findChild<QQuickItem *>(name); // menu items live outside the tree until shown
}

void press(QQuickWindow *window, const QString &name)
{
    QQuickItem *item = findIn(window, name);
    ASSERT_TRUE(item) << name.toStdString();
    ASSERT_TRUE(item->isEnabled()) << name.toStdString();
    QMetaObject::invokeMethod(item, "clicked");
}

void clickAt(QQuickWindow *window, const QString &name)
{
    QQuickItem *item = findIn(window, name);
    ASSERT_TRUE(item) << name.toStdString();
    // Scrolled into view first, as a user would.
    for (QQuickItem *up = item->parentItem(); up; up = up->parentItem())
        if (up->objectName() == "workspace-scroll") {
            const QPointF at = item->mapToItem(up, QPointF(0, 0));
            up->setProperty("contentY", up->property("contentY").toReal() + at.y() - 20);
            QCoreApplication::processEvents();
            break;
        }
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

// The program's window over a scratch folder, with one project and a call sheet list on it.
class EditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        test::TestWindow::Options options;
        options.platform = [this](StorePlatform &platform) {
            platform.panels = panels;
            platform.openFile = [this](const QString &path) { opened = path; };
        };
        tw = std::make_unique<test::TestWindow>(dir.filePath("data"), options);
        ASSERT_TRUE(tw->firstFrame());
        projectID = tw->store().addProject("Harbour Lights", "Mira");
        tw->store().updateProject(projectID, [](Project &p) {
            p.halvoMembers = std::vector<HalvoMember>{HalvoMember::make(HalvoRole::custom, "Gus", "Gaffer")};
        });
        QQmlComponent component(&tw->engine);
        component.setData("import QtQuick\nimport Halvo.Pages\nCallSheetList { width: 600 }", QUrl("qrc:/list.qml"));
        list.reset(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(list) << component.errorString().toStdString();
        list->setParentItem(tw->window->contentItem());
        list->setProperty("projectId", QString::fromStdString(projectID.text()));
        editors = tw->engine.singletonInstance<CallSheetEditors *>(
            qmlTypeId("Halvo.Pages", 1, 0, "CallSheetEditors"));
        ASSERT_TRUE(editors);
        tw->settle();
    }

    CallSheet sheet() const { return tw->store().project(projectID)->callSheets().at(0); }
    QQuickWindow *editor() const { return editors->window(QString::fromStdString(sheet().id.text())); }
    CallSheetWorkspace *workspace() const
    {
        return editor() ? editor()->property("workspace").value<CallSheetWorkspace *>() : nullptr;
    }
    // A new sheet's company field, focused, after typing `text` into it; null if any step failed.
    QQuickItem *companyFieldHolding(const QString &text)
    {
        press(tw->window, "call-sheet-new");
        tw->settle();
        if (!editor())
            return nullptr;
        typeInto("call-field-company", text);
        QQuickItem *field = findIn(editor(), "call-field-company");
        return field && field->hasActiveFocus() ? field : nullptr;
    }
    void typeInto(const QString &name, const QString &text)
    {
        QQuickItem *field = findIn(editor(), name);
        ASSERT_TRUE(field) << name.toStdString();
        editor()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor()));
        field->forceActiveFocus();

        for (QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(editor(), c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, editor(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        tw->settle();
    }
    // Saves the editor as <name>.png when grabs are asked for (HALVO_SHELL_GRAB_DIR).
    void grab(const QString &name)
    {
        const QString folder = qEnvironmentVariable("HALVO_SHELL_GRAB_DIR");
        if (!folder.isEmpty() && editor())
            editor()->grabWindow().save(folder + "/" + name + ".png");
    }
    // The people-sync report's window, presented by the people tab's sync button.
    QQuickWindow *reportWindow() const
    {
        QQuickItem *button = findIn(editor(), "call-sync-people-" + QString::fromStdString(sheet().id.text()));
        return button ? button->property("reportWindow").value<QQuickWindow *>() : nullptr;
    }
    void grabReport(const QString &name)
    {
        const QString folder = qEnvironmentVariable("HALVO_SHELL_GRAB_DIR");
        if (!folder.isEmpty() && reportWindow())
            reportWindow()->grabWindow().save(folder + "/" + name + ".png");
    }
    void gap() { QTest::qWait(600); } // past the creation gate's double-click interval

    // The PDF save panel answers with a file in the scratch folder, in English.
    struct Panels : FilePanels {
        QString path, proposed;
        std::optional<QString> open(Kind) override { return std::nullopt; }
        std::optional<QString> save(Kind, const QString &) override { return std::nullopt; }
        std::optional<PdfTarget> savePdf(const QString &name, const std::string &) override
        {
            proposed = name;
            return PdfTarget{path, PDFLanguage::english};
        }
    };
    QTemporaryDir dir;
    std::shared_ptr<Panels> panels = std::make_shared<Panels>();
    QString opened;
    std::unique_ptr<test::TestWindow> tw;
    std::unique_ptr<QQuickItem> list;
    CallSheetEditors *editors = nullptr;
    Uuid projectID;
};

} // namespace

TEST_F(EditorWindowTest, CreateEditSyncCloseAndReopen)
{
    press(tw->window, "call-sheet-new");
    tw->settle();
    ASSERT_TRUE(editor());
    EXPECT_TRUE(editor()->isVisible());
    const QString id = QString::fromStdString(sheet().id.text());
    EXPECT_EQ(dateText(sheet()), QDate::currentDate().toString("yyyy-MM-dd").toStdString());

    // The date picker and the zone chooser.
    press(editor(), "date-field-day");
    tw->settle();
    const QDate next = QDate::currentDate().addDays(QDate::currentDate().day() < 20 ? 3 : -3);
    clickAt(editor(), QString("date-field-day-%1-%2-%3").arg(next.year()).arg(next.month()).arg(next.day()));
    tw->settle();
    EXPECT_EQ(sheetDay(sheet()), next);
    press(editor(), "call-time-zone");
    tw->settle();
    typeInto("call-time-zone-search", "new york");
    grab("zone-chooser");
    QQuickItem *zoneList = findIn(editor(), "call-time-zone-list");
    ASSERT_TRUE(zoneList);
    EXPECT_EQ(zoneList->property("count").toInt(), 1);
    press(editor(), "call-time-zone-America/New_York");
    tw->settle();
    EXPECT_EQ(sheet().timeZoneID, "America/New_York");
    EXPECT_EQ(sheetDay(sheet()), next);
    typeInto("call-field-generalCall", "07:30");
    EXPECT_EQ(sheet()["generalCall"], "07:30");

    // Three people, one named by typing, then a sync from the project's staff.
    press(editor(), "workspace-tab-2");
    tw->settle();
    const std::size_t prefilled = sheet().people.size();
    for (int i = 0; i < 3; ++i, gap())
        press(editor(), "call-add-person");
    tw->settle();
    ASSERT_EQ(sheet().people.size(), prefilled + 3);
    const QString person = QString::fromStdString(sheet().people.back().id.text());
    typeInto("call-person-" + person + "name", "Ada");
    EXPECT_EQ(sheet().people.back().name, "Ada");
    // The row's title follows the typing; an unnamed row says so.
    QQuickItem *toggle = findIn(editor(), "call-person-toggle-" + person);
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->property("label").toString(), "Ada");
    const QString unnamed = QString::fromStdString(sheet().people.at(prefilled).id.text());
    ASSERT_TRUE(findIn(editor(), "call-person-toggle-" + unnamed));
    EXPECT_EQ(findIn(editor(), "call-person-toggle-" + unnamed)->property("label").toString(),
              workspace()->english() ? "Name not set" : "姓名待填");
    // The four time inputs share one identity and have object names of their own.
    ASSERT_TRUE(findIn(editor(), "call-person-" + person + "generalCall-callTime"));
    ASSERT_TRUE(findIn(editor(), "call-person-" + person + "generalCall-ready") == nullptr);
    clickAt(editor(), "call-person-cast-" + person);
    tw->settle();
    ASSERT_TRUE(sheet().people.back().isCast);
    tw->settle();
    for (const char *time : {"callTime", "makeup", "wardrobe", "ready"}) {
        QQuickItem *input = findIn(editor(), "call-person-" + person + "generalCall-" + time);
        ASSERT_TRUE(input) << time;
    }
    EXPECT_EQ(editors->open(QString::fromStdString(projectID.text()), id, nullptr), editor()) << "one window per sheet";
    tw->store().updateProject(projectID, [](Project &p) {
        p.halvoMembers->push_back(HalvoMember::make(HalvoRole::custom, "Noor", "Sound"));
    });
    press(editor(), "call-sync-people-" + id);
    tw->settle();
    QQuickWindow *report = reportWindow();
    ASSERT_TRUE(report && report->isVisible());
    ASSERT_TRUE(findIn(report, "people-sync-done"));
    grabReport("sync-report");
    press(report, "people-sync-done");
    tw->settle();
    EXPECT_FALSE(report->isVisible());
    bool noor = false;
    for (const CallSheetPerson &p : sheet().people)
        noor = noor || p.name == "Noor";
    EXPECT_TRUE(noor);

    // A running-order entry, then Done and reopen on the remembered tab.
    press(editor(), "workspace-tab-3");
    tw->settle();
    press(editor(), "call-add-plan");
    tw->settle();
    EXPECT_EQ(plans(sheet()).size(), 1u);
    press(editor(), "call-editor-done");
    tw->settle();
    QTest::qWait(50);
    EXPECT_FALSE(editor() && editor()->isVisible());
    EXPECT_FALSE(tw->store().hasUnsavedChanges());
    tw->grab("call-sheet-list");
    press(tw->window, "call-sheet-edit-" + id);
    tw->settle();
    ASSERT_TRUE(workspace());
    EXPECT_EQ(workspace()->section(), 3);
    EXPECT_TRUE(findIn(editor(), "call-add-plan"));
}

TEST_F(EditorWindowTest, TheSyncReportIsAWindowOfItsOwnOverTheEditor)
{
    press(tw->window, "call-sheet-new");
    tw->settle();
    ASSERT_TRUE(workspace() && workspace()->selectSection(2));
    tw->settle();
    struct Case {
        const char *closing;
        QSize editorSize, reportSize;
    };
    // 720 x 690, each side reduced to the editor's content less 40.
    const Case cases[] = {{"done", {820, 740}, {720, 690}},
                          {"escape", {640, 420}, {600, 380}},
                          {"return", {1000, 680}, {720, 640}},
                          {"window", {380, 360}, {340, 320}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.closing);
        editor()->resize(c.editorSize);
        tw->settle();
        press(editor(), "call-sync-people-" + QString::fromStdString(sheet().id.text()));
        tw->settle();
        QQuickWindow *report = reportWindow();
        ASSERT_TRUE(report && report->isVisible());
        EXPECT_NE(report, editor());
        EXPECT_EQ(report->transientParent(), editor());
        EXPECT_EQ(report->size(), c.reportSize);
        EXPECT_EQ(report->modality(), Qt::WindowModal);
        QQuickItem *done = findIn(report, "people-sync-done");
        ASSERT_TRUE(done && done->isVisible());
        const QRectF doneRect = done->mapRectToScene(QRectF(0, 0, done->width(), done->height()));
        EXPECT_LE(doneRect.right(), report->width() - 19) << "Done sits inside the window's margin";
        grabReport(QString("sync-report-%1x%2").arg(c.reportSize.width()).arg(c.reportSize.height()));
        EXPECT_FALSE(test::TestWindow::search(editor()->contentItem(), "people-sync-done"))
            << "nothing of the report inside the editor";
        const QString closing = c.closing;
        if (closing == "done") {
            press(report, "people-sync-done");
        } else if (closing == "window") {
            report->close();
        } else {
            ASSERT_TRUE(QTest::qWaitForWindowActive(report));
            QTest::keyClick(report, closing == "escape" ? Qt::Key_Escape : Qt::Key_Return);
        }
        tw->settle();
        EXPECT_FALSE(report->isVisible());
        EXPECT_FALSE(findIn(report, "people-sync-done")) << "the report of that run is gone";
        EXPECT_TRUE(editor()->isVisible()) << "closing the report leaves the editor open";
    }
}

TEST_F(EditorWindowTest, EscapeWithAFailingSaveKeepsTheWindowOpen)
{
    press(tw->window, "call-sheet-new");
    tw->settle();
    ASSERT_EQ(tw->store().project(projectID)->callSheets().size(), 1u) << tw->store().notices().errorText().toStdString();
    ASSERT_TRUE(editor());
    ASSERT_TRUE(tw->store().flush());
    typeInto("call-field-company", "North");
    tw->store().sharing().updateAccess({test::accessFor(projectID, "viewer")});
    tw->settle();
    // A viewer's editor is read only...
    EXPECT_TRUE(findIn(editor(), "call-field-company")->property("readOnly").toBool());
    EXPECT_FALSE(findIn(editor(), "call-time-zone")->isEnabled());
    // ...and the edit it kept cannot be saved: Escape leaves the window open.
    QTest::keyClick(editor(), Qt::Key_Escape);
    tw->settle();
    EXPECT_TRUE(editor() && editor()->isVisible());
    EXPECT_FALSE(tw->store().notices().errorText().isEmpty());
    tw->store().sharing().updateAccess({});
    tw->settle();
}

TEST_F(EditorWindowTest, ExportedPdfCarriesTheSheetsTexts)
{
    press(tw->window, "call-sheet-new");
    tw->settle();
    typeInto("call-field-company", "Northlight Films");
    const QString path = dir.filePath("sheet.pdf");
    panels->path = path;
    press(editor(), "call-editor-export");
    EXPECT_TRUE(panels->proposed.startsWith("Harbour Lights-"));
    EXPECT_TRUE(panels->proposed.endsWith("-CallSheet.pdf"));
    EXPECT_EQ(opened, path);
    QProcess pdftotext;
    pdftotext.start("pdftotext", {path, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(20000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(text.contains("Northlight Films")) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains("Harbour Lights"));
}

namespace {

// Visible controls of the editor that overlap one another (neither inside the other).
QStringList overlaps(QQuickWindow *window)
{
    std::vector<std::pair<QString, QRectF>> controls;
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        if (!item->isVisible() || item->opacity() == 0)
            return;
        const QString name = item->objectName();
        if (name.startsWith("call-") && item->width() > 0 && item->height() > 0)
            controls.emplace_back(name, item->mapRectToScene(QRectF(0, 0, item->width(), item->height())));
        for (QQuickItem *child : item->childItems())
            walk(child);
    };
    walk(window->contentItem());
    QStringList found;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const auto &[name, rect] = controls[i];
        if (rect.right() > window->width() + 1)
            found << name + " leaves the window";
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const QRectF both = rect.intersected(controls[j].second);
            if (both.width() > 1 && both.height() > 1 && both != rect && both != controls[j].second)
                found << name + " / " + controls[j].first;
        }
    }
    return found;
}

} // namespace

TEST_F(EditorWindowTest, LaysOutWithoutOverlapAtEverySize)
{
    press(tw->window, "call-sheet-new");
    tw->settle();
    ASSERT_TRUE(workspace());
    CallSheetWorkspace *w = workspace();
    w->setField("company", "Northlight Films 北光影业 with a long production company name");
    w->setField("generalCall", "7.30");
    for (int i = 0; i < 2; ++i, gap()) {
        w->addPerson();
        w->addPlan();
        w->addMemo();
        w->addRow("backgroundRow");
    }
    const QString person = QString::fromStdString(sheet().people.back().id.text());
    w->setPersonText(person, "name", "Alexandra Konstantinopoulou-Smythe 亚历山德拉");
    w->setPersonText(person, "role", "Key grip and rigging supervisor");
    const QString folder = qEnvironmentVariable("HALVO_SHELL_GRAB_DIR");
    for (const QSize size : {QSize(380, 360), QSize(640, 420), QSize(1000, 680)})
        for (const char *language : {"zh", "en"})
            for (const char *appearance : {"light", "dark"})
                for (int tab = 0; tab < 6; ++tab) {
                    tw->store().preferences().setLanguage(language);
                    tw->store().preferences().setAppearance(appearance);
                    editor()->resize(size);
                    ASSERT_TRUE(w->selectSection(tab));
                    tw->settle();
                    const QStringList found = overlaps(editor());
                    EXPECT_TRUE(found.isEmpty()) << size.width() << "x" << size.height() << " " << language << " tab "
                                                 << tab << ": " << found.join(", ").toStdString();
                    if (!folder.isEmpty() && (tab < 3 || size.width() == 640))
                        editor()->grabWindow().save(QString("%1/editor-%2x%3-%4-%5-tab%6.png")
                                                        .arg(folder).arg(size.width()).arg(size.height())
                                                        .arg(language, appearance).arg(tab));
                }
    // Whole tabs, for looking at.
    if (folder.isEmpty())
        return;
    editor()->resize(640, 2600);
    for (int tab = 0; tab < 6; ++tab) {
        ASSERT_TRUE(w->selectSection(tab));
        tw->settle();
        editor()->grabWindow().save(QString("%1/editor-tall-tab%2.png").arg(folder).arg(tab));
    }
}

namespace {

// Buttons, switches, menus and text inputs reachable through the accessibility tree without a name.
QStringList unnamedControls(QAccessibleInterface *node, int &seen, int depth = 0)
{
    QStringList found;
    if (!node || depth > 60)
        return found;
    static const QSet<QAccessible::Role> controls = {QAccessible::Button, QAccessible::CheckBox,
                                                     QAccessible::ComboBox, QAccessible::EditableText};
    if (controls.contains(node->role()) && !node->state().invisible) {
        ++seen;
        if (node->text(QAccessible::Name).isEmpty()) {
            QObject *object = node->object();
            found << QString("%1 (%2)").arg(object ? object->objectName() : QString(), QString::number(node->role()));
        }
    }
    for (int i = 0; i < node->childCount(); ++i)
        found << unnamedControls(node->child(i), seen, depth + 1);
    return found;
}

} // namespace

TEST_F(EditorWindowTest, EveryControlHasAnAccessibleName)
{
    QAccessible::setActive(true);
    press(tw->window, "call-sheet-new");
    tw->settle();
    ASSERT_TRUE(workspace());
    workspace()->addPerson();
    for (int tab = 0; tab < 6; ++tab) {
        ASSERT_TRUE(workspace()->selectSection(tab));
        tw->settle();
        int seen = 0;
        const QStringList unnamed = unnamedControls(QAccessible::queryAccessibleInterface(editor()), seen);
        EXPECT_GT(seen, 5) << "tab " << tab;
        EXPECT_TRUE(unnamed.isEmpty()) << "tab " << tab << ": " << unnamed.join(", ").toStdString();
    }
}

TEST_F(EditorWindowTest, AnInputMethodCompositionWritesOnlyTheCommittedText)
{
    QQuickItem *field = companyFieldHolding("A");
    ASSERT_TRUE(field);
    const int before = int(tw->store().undoHistory().count());
    QInputMethodEvent compose(QStringLiteral("bei"), {});
    QCoreApplication::sendEvent(field, &compose);
    tw->settle();
    EXPECT_EQ(sheet()["company"], "A") << "nothing is written while composing";
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("北光"));
    QCoreApplication::sendEvent(field, &commit);
    tw->settle();
    EXPECT_EQ(sheet()["company"], "A北光");
    EXPECT_EQ(field->property("text").toString(), "A北光");
    EXPECT_EQ(int(tw->store().undoHistory().count()), before);
}

// A stored change that came during a composition (a sync pull, an undo) is shown once the
// composition is given up; a commit writes what the user saw and typed.
TEST_F(EditorWindowTest, AStoredChangeDuringACompositionShowsWhenItIsGivenUp)
{
    QQuickItem *field = companyFieldHolding("A");
    ASSERT_TRUE(field);
    const auto composeThenPull = [&](const QString &pulled) {
        QInputMethodEvent compose(QStringLiteral("bei"), {});
        QCoreApplication::sendEvent(field, &compose);
        tw->settle();
        workspace()->setField(QStringLiteral("company"), pulled);
        tw->settle();
        EXPECT_EQ(field->property("preeditText").toString(), QStringLiteral("bei")) << "the composition goes on";
    };
    composeThenPull(QStringLiteral("Pulled meanwhile"));
    QInputMethodEvent givenUp;
    QCoreApplication::sendEvent(field, &givenUp);
    tw->settle();
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("Pulled meanwhile"));
    EXPECT_EQ(sheet()["company"], "Pulled meanwhile");

    composeThenPull(QStringLiteral("Pulled again"));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("北"));
    QCoreApplication::sendEvent(field, &commit);
    tw->settle();
    EXPECT_EQ(sheet()["company"], field->property("text").toString().toStdString());
    EXPECT_TRUE(field->property("text").toString().contains(QStringLiteral("北")));
}

TEST_F(EditorWindowTest, AOneLineInputPastFiveLinesScrollsToItsCursor)
{
    press(tw->window, "call-sheet-new");
    tw->settle();
    ASSERT_TRUE(editor());
    editor()->resize(640, 420);
    tw->settle();
    const QString text = QString("north light ").repeated(36);
    typeInto("call-field-company", text);
    EXPECT_EQ(sheet()["company"], text.toStdString());
    QQuickItem *field = findIn(editor(), "call-field-company");
    ASSERT_TRUE(field);
    QQuickItem *view = field->parentItem()->parentItem(); // the field's Flickable
    ASSERT_TRUE(view && view->inherits("QQuickFlickable"));
    const qreal line = field->height() / field->property("lineCount").toInt();
    ASSERT_GT(field->property("lineCount").toInt(), 8);
    EXPECT_NEAR(view->height(), 5 * line, line / 2) << "five lines shown";

    struct Move {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int times;
    };
    const Move moves[] = {{"typed to the end", Qt::Key_unknown, {}, 0},
                          {"to the start", Qt::Key_Home, Qt::ControlModifier, 1},
                          {"down past the fifth line", Qt::Key_Down, {}, 6},
                          {"back to the end", Qt::Key_End, Qt::ControlModifier, 1}};
    for (const Move &move : moves) {
        SCOPED_TRACE(move.name);
        for (int i = 0; i < move.times; ++i)
            QTest::keyClick(editor(), move.key, move.modifiers);
        tw->settle();
        const QRectF cursor = field->mapRectToItem(view, field->property("cursorRectangle").toRectF());
        EXPECT_GE(cursor.top(), -0.5);
        EXPECT_LE(cursor.bottom(), view->height() + 0.5);
    }
    EXPECT_GT(view->property("contentY").toReal(), 3 * line) << "the end is shown, not the start";
    grab("one-line-input-scrolled");
}

TEST_F(EditorWindowTest, AFieldShowsTheStoredTextAfterARefusalOrAnOutsideChange)
{
    press(tw->window, "call-sheet-new");
    tw->settle();
    ASSERT_TRUE(workspace());
    typeInto("call-field-company", "North");
    QQuickItem *field = findIn(editor(), "call-field-company");
    ASSERT_TRUE(field);
    // Changed elsewhere: the field follows.
    workspace()->setField("company", "South");
    tw->settle();
    EXPECT_EQ(field->property("text").toString(), "South");
    // Refused: the field goes back to what is stored. Saved first: edits still unsaved when the
    // access narrows are refused at the next save and go back to the saved text.
    ASSERT_TRUE(tw->store().flush());
    tw->store().sharing().updateAccess({test::accessFor(projectID, "viewer")});
    tw->settle();
    field->setProperty("text", "West");
    tw->settle();
    EXPECT_EQ(sheet()["company"], "South");
    EXPECT_EQ(field->property("text").toString(), "South");
    tw->store().sharing().updateAccess({});
    tw->settle();
}

TEST_F(EditorWindowTest, EachTabKeepsItsScrollPosition)
{
    press(tw->window, "call-sheet-new");
    tw->settle();
    ASSERT_TRUE(workspace());
    QQuickItem *view = findIn(editor(), "workspace-scroll");
    ASSERT_TRUE(view);
    ASSERT_TRUE(workspace()->selectSection(5));
    tw->settle();
    view->setProperty("contentY", 400);
    ASSERT_TRUE(workspace()->selectSection(0));
    tw->settle();
    EXPECT_EQ(view->property("contentY").toDouble(), 0);
    view->setProperty("contentY", 120);
    ASSERT_TRUE(workspace()->selectSection(5));
    tw->settle();
    EXPECT_EQ(view->property("contentY").toDouble(), 400);
    ASSERT_TRUE(workspace()->selectSection(0));
    tw->settle();
    EXPECT_EQ(view->property("contentY").toDouble(), 120);
}

TEST_F(EditorWindowTest, ALongListDrawsOnlyTheRowsInViewAndKeepsTheirPlaces)
{
    press(tw->window, "call-sheet-new");
    tw->settle();
    ASSERT_TRUE(workspace());
    tw->store().updateProject(projectID, [](Project &p) {
        for (int i = 0; i < 30; ++i) {
            CallSheetPerson person = CallSheetPerson::make();
            person.name = "Person " + std::to_string(i + 1);
            p.callSheetRecords->front().people.push_back(person);
        }
    });
    ASSERT_TRUE(workspace()->selectSection(2));
    tw->settle();
    QQuickItem *view = findIn(editor(), "workspace-scroll");
    ASSERT_TRUE(view);
    const auto people = sheet().people;
    const auto toggle = [&](std::size_t i) {
        return findIn(editor(), "call-person-toggle-" + QString::fromStdString(people.at(i).id.text()));
    };
    // The row's slot in the list: the toggle's group, its column and the slot holding both.
    const auto slot = [&](std::size_t i) { return toggle(i)->parentItem()->parentItem()->parentItem(); };
    const auto slots = [&] {
        std::vector<QRectF> list;
        for (std::size_t i = 0; i < people.size(); ++i)
            list.push_back(slot(i)->mapRectToItem(view->property("contentItem").value<QQuickItem *>(),
                                                  QRectF(0, 0, slot(i)->width(), slot(i)->height())));
        return list;
    };
    const std::vector<QRectF> placed = slots();
    const qreal contentHeight = view->property("contentHeight").toReal();
    EXPECT_TRUE(toggle(0)->isVisible());
    EXPECT_FALSE(toggle(people.size() - 1)->isVisible()) << "far below the view";
    EXPECT_EQ(placed.back().height(), placed.front().height()) << "a hidden row keeps its height";

    // The first person's name has the focus; scrolled to the end, the last rows show and the
    // first row stays with its focus, while the rows between are hidden.
    const QString first = QString::fromStdString(people.front().id.text());
    workspace()->setExpanded("people", first, true);
    tw->settle();
    typeInto("call-person-" + first + "name", "Ada");
    QQuickItem *name = findIn(editor(), "call-person-" + first + "name");
    ASSERT_TRUE(name && name->hasActiveFocus());
    view->setProperty("contentY", view->property("contentHeight").toReal() - view->height());
    tw->settle();
    EXPECT_TRUE(toggle(people.size() - 1)->isVisible());
    EXPECT_FALSE(toggle(people.size() / 2)->isVisible());
    EXPECT_TRUE(toggle(0)->isVisible());
    EXPECT_TRUE(name->hasActiveFocus());
    EXPECT_TRUE(sheet().people.front().name.starts_with("Ada"));
    // Opening the first row moved the others down by the same amount; hiding moved none.
    const std::vector<QRectF> moved = slots();
    const qreal shift = moved[1].top() - placed[1].top();
    EXPECT_GT(shift, 0);
    for (std::size_t i = 1; i < people.size(); ++i)
        EXPECT_EQ(moved[i].top() - placed[i].top(), shift) << "row " << i;
    EXPECT_EQ(view->property("contentHeight").toReal(), contentHeight + shift);
    grab("people-long-list-end");
    view->setProperty("contentY", moved[12].top() - 10);
    tw->settle();
    grab("people-long-list-middle");
}

namespace {

bool hasHan(const QString &text)
{
    for (QChar c : text)
        if ((c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF) || (c.unicode() >= 0xFF00 && c.unicode() <= 0xFFEF))
            return true;
    return false;
}

// The texts a user reads in the window: labels, placeholders and messages of every shown text
// item (not the inputs' own contents, which are the sheet's data).
QStringList shownLabels(QQuickItem *item)
{
    QStringList found;
    if (!item || !item->isVisible() || item->opacity() == 0)
        return found;
    if (QByteArray(item->metaObject()->className()).startsWith("QQuickText")
        && !QByteArray(item->metaObject()->className()).startsWith("QQuickTextEdit")
        && !QByteArray(item->metaObject()->className()).startsWith("QQuickTextInput"))
        found << item->property("text").toString();
    for (QQuickItem *child : item->childItems())
        found << shownLabels(child);
    return found;
}

} // namespace

// A language and appearance switch in the main window reaches the open editor at once, on
// every tab: its labels, placeholders and lookup messages and its "…" menu.
TEST_F(EditorWindowTest, FollowsALanguageAndAppearanceSwitchOnEveryTab)
{
    Palette *palette = Palette::instance();
    tw->store().preferences().setLanguage("zh");
    tw->store().preferences().setAppearance("light");
    press(tw->window, "call-sheet-new");
    tw->settle();
    ASSERT_TRUE(workspace());
    workspace()->addSite(); // a location card and its lookup message
    tw->settle();
    editor()->resize(900, 1400);
    for (int tab = 0; tab < 6; ++tab) {
        tw->store().preferences().setLanguage("zh");
        tw->store().preferences().setAppearance("light");
        ASSERT_TRUE(workspace()->selectSection(tab));
        tw->settle();
        const QStringList before = shownLabels(editor()->contentItem());
        EXPECT_TRUE(std::any_of(before.begin(), before.end(), hasHan)) << "tab " << tab << " starts in Chinese";
        grab(QString("editor-switch-tab%1-before").arg(tab));

        tw->store().preferences().setLanguage("en");
        tw->store().preferences().setAppearance("dark");
        tw->settle();
        // The people rows' roles were written in Chinese when the sheet took the project's people:
        // they are the sheet's data.
        QStringList data;
        for (const CallSheetPerson &person : sheet().people)
            data << QString::fromStdString(person.role) << QString::fromStdString(person.name);
        QStringList chinese;
        for (const QString &text : shownLabels(editor()->contentItem()))
            if (hasHan(text) && !std::any_of(data.begin(), data.end(), [&](const QString &d) { return !d.isEmpty() && text.contains(d); }))
                chinese << text;
        EXPECT_TRUE(chinese.isEmpty()) << "tab " << tab << ": " << chinese.join(" | ").toStdString();
        EXPECT_EQ(editor()->color(), palette->canvas()) << "tab " << tab;
        grab(QString("editor-switch-tab%1-after").arg(tab));
    }
    // The actions menu, built in light, opens in dark.
    QObject *menu = editor()->findChild<QObject *>("call-editor-menu");
    ASSERT_TRUE(menu);
    press(editor(), "call-editor-actions");
    tw->settle();
    ASSERT_TRUE(menu->property("visible").toBool());
    auto *background = menu->property("background").value<QQuickItem *>();
    ASSERT_TRUE(background);
    EXPECT_EQ(background->property("color").value<QColor>(), palette->card());
    grab("editor-switch-menu-dark");
}

// Removing an item asks in an alert whose message is the whole question, wrapped, with the
// removal in the destructive style.
TEST_F(EditorWindowTest, RemovalAsksInAnAlertWithTheWholeQuestion)
{
    press(tw->window, "call-sheet-new");
    tw->settle();
    ASSERT_TRUE(workspace());
    workspace()->addPlan();
    tw->settle();
    editor()->resize(380, 600);
    const QString plan = QString::fromStdString(plans(sheet()).at(0).id.text());
    workspace()->requestRemoval("plan", plan);
    tw->settle();
    EXPECT_EQ(test::alertFault(editor(), "从本通告单移除这一项？", "call-remove-confirm-remove"), "");
    grab("editor-removal-alert-380");
    press(editor(), "call-remove-confirm-remove");
    tw->settle();
    EXPECT_TRUE(plans(sheet()).empty());
}

// A language switch builds the editor's shown tab again: the field being typed into keeps the
// focus, its cursor and its suggestions.
TEST_F(EditorWindowTest, ALanguageSwitchKeepsTheFieldBeingTypedInto)
{
    tw->store().preferences().setLanguage("zh");
    press(tw->window, "call-sheet-new");
    tw->settle();
    ASSERT_TRUE(workspace());
    tw->store().updateProject(projectID, [](Project &p) { // another sheet's value to suggest
        std::vector<CallSheet> sheets = p.callSheets();
        sheets.push_back(CallSheet::make(Date::fromUnixSeconds(1798617600)));
        sheets.back().set("company", "Northlight Films");
        p.setCallSheets(sheets);
    });
    typeInto("call-field-company", "No");
    QQuickItem *shown = findIn(editor(), "call-input-suggestions");
    ASSERT_TRUE(shown && shown->isVisible());
    for (const char *language : {"en", "zh"}) {
        tw->store().preferences().setLanguage(language);
        tw->settle();
        QQuickItem *field = findIn(editor(), "call-field-company");
        ASSERT_TRUE(field) << language;
        EXPECT_TRUE(field->hasActiveFocus()) << language;
        EXPECT_EQ(field->property("cursorPosition").toInt(), 2) << language;
        QQuickItem *suggestions = findIn(editor(), "call-input-suggestions");
        EXPECT_TRUE(suggestions && suggestions->isVisible()) << language;
    }
    grab("editor-switch-typing");
}
