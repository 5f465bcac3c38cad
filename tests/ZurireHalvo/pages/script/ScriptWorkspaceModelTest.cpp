#include "ScriptFixture.h"

#include "HalvoCore/documents/PdfTestSupport.h"

namespace halvo::test {
namespace {

using pages::ScriptWorkspaceModel;

class ScriptWorkspace : public ScriptTest {};

TEST_F(ScriptWorkspace, ProjectWithoutScriptReadsEmptyAndTheFirstKeystrokeStoresOne)
{
    EXPECT_FALSE(store->project(project)->scriptDocument);
    EXPECT_EQ(model.scriptTitle(), "");
    EXPECT_EQ(model.scriptText(), "");
    EXPECT_TRUE(model.bodyEmpty());
    EXPECT_EQ(model.sourceLabel(), "");

    model.setText("第");
    ASSERT_TRUE(store->project(project)->scriptDocument);
    EXPECT_EQ(script().text, "第");
    EXPECT_EQ(script().title, "");
    EXPECT_EQ(model.scriptText(), "第");

    // The title never comes from the text, and the kept files and source stay.
    ProjectScript kept = script();
    kept.sourceKey = std::string(64, 'a');
    kept.originals = {{std::string(64, 'a'), "a.txt", "txt"}};
    setScript(kept);
    model.setTitle("港口 Draft");
    model.setText("第一场\n\nINT.");
    EXPECT_EQ(script().title, "港口 Draft");
    EXPECT_EQ(script().text, "第一场\n\nINT.");
    EXPECT_EQ(script().sourceKey, kept.sourceKey);
    EXPECT_EQ(script().originals, kept.originals);
}

TEST_F(ScriptWorkspace, TypingTakesNoUndoStep)
{
    store = openPages(); // a freshly opened store has no undo history
    model.setStore(store.get());
    ASSERT_FALSE(store->undoHistory().canUndo());
    for (const char *typed : {"I", "IN", "INT"})
        model.setText(typed);
    model.setTitle("T");
    store->flush();
    EXPECT_EQ(script().text, "INT");
    EXPECT_FALSE(store->undoHistory().canUndo());
}

TEST_F(ScriptWorkspace, SaveStatusFollowsTheStore)
{
    struct Row {
        const char *name;
        std::function<void()> step;
        const char *english;
        bool failed;
    };
    const std::vector<Row> rows = {
        {"opened", [] {}, "Saved on this device · Sync follows your existing settings when online", false},
        {"typed", [&] { model.setText("A"); }, "Saving…", false},
        {"saved", [&] { model.save(); }, "Saved on this device · Sync follows your existing settings when online", false},
        {"save failed", [&] { breakSaving(); model.setText("AB"); model.save(); },
         "Not saved · Retry; your edits remain on this device", true},
    };
    english();
    QSignalSpy status(&model, &ScriptWorkspaceModel::statusChanged);
    for (const Row &row : rows) {
        status.clear();
        row.step();
        EXPECT_EQ(model.saveStateText(), QString::fromUtf8(row.english)) << row.name;
        EXPECT_EQ(model.saveFailed(), row.failed) << row.name;
        if (std::string(row.name) != "opened") {
            EXPECT_GE(status.count(), 1) << row.name;
        }
    }
    EXPECT_EQ(script().text, "AB"); // the typed text stays in the library
    store->preferences().setLanguage("zh");
    EXPECT_EQ(model.saveStateText(), "保存未完成 · 请重试，编辑内容仍在本机");
}

TEST_F(ScriptWorkspace, ChineseStatusTexts)
{
    EXPECT_EQ(model.saveStateText(), "已保存在本机 · 联网后按原同步设置同步");
    model.setText("A");
    EXPECT_EQ(model.saveStateText(), "正在保存…");
}

TEST_F(ScriptWorkspace, DebouncedSaveEndsInSaved)
{
    model.setText("A");
    model.setText("AB");
    ASSERT_EQ(model.saveState(), ScriptWorkspaceModel::SaveState::saving);
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.saveState() == ScriptWorkspaceModel::SaveState::saved; }, 10000));
    EXPECT_EQ(open()->project(project)->scriptDocument->text, "AB");
}

// A bound status line re-reads only on the signal: it must fire once the save settles, also
// when the save found nothing to write (typed, then typed back within the delay).
TEST_F(ScriptWorkspace, StatusIsAnnouncedWhenTheSaveSettles)
{
    setScript({"", "X", std::nullopt, {}});
    // First a real change to "XB"; then "XA" typed and "XB" typed back, which leaves nothing to write.
    for (const char *final : {"XB", "XB"}) {
        QString shown = model.saveStateText();
        QObject line; // the bound text, gone at the end of the round
        QObject::connect(&model, &ScriptWorkspaceModel::statusChanged, &line, [&] { shown = model.saveStateText(); });
        model.setText("XA");
        model.setText(final);
        EXPECT_EQ(shown, "正在保存…") << final;
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown == "已保存在本机 · 联网后按原同步设置同步"; }, 10000)) << final;
    }
}

TEST_F(ScriptWorkspace, BlankBodyRule)
{
    const struct {
        const char *text;
        bool blank;
    } rows[] = {{"", true}, {" ", true}, {" \n\t\r\n", true}, {"\u3000", true}, {"a", false}, {"  第 ", false}};
    for (const auto &row : rows) {
        model.setText(QString::fromUtf8(row.text));
        EXPECT_EQ(model.bodyEmpty(), row.blank) << row.text;
        EXPECT_EQ(script().text, row.text) << "stored as typed";
    }
}

TEST_F(ScriptWorkspace, SourceLabelNamesTheKeptFileTheTextCameFrom)
{
    const std::string a(64, 'a'), b(64, 'b');
    const std::vector<ScriptOriginal> kept = {{a, "draft.pdf", "pdf"}, {b, "notes.docx", "docx"}};
    const struct {
        const char *name;
        std::optional<std::string> source;
        QString english, chinese;
    } rows[] = {
        {"no source", std::nullopt, "", ""},
        {"second file", b, "Editable copy source: notes.docx", "编辑副本来源：notes.docx"},
        {"key of no kept file", std::string(64, 'c'), "", ""},
    };
    for (const auto &row : rows) {
        setScript({"", "text", row.source, kept});
        store->preferences().setLanguage("zh");
        EXPECT_EQ(model.sourceLabel(), row.chinese) << row.name;
        store->preferences().setLanguage("en");
        EXPECT_EQ(model.sourceLabel(), row.english) << row.name;
    }
}

TEST_F(ScriptWorkspace, ReadOnlyProjectRefusesTypingAndSnapsBack)
{
    setScript({"Title", "Body", std::nullopt, {}});
    EXPECT_TRUE(model.editable());
    EXPECT_TRUE(model.importEnabled());
    makeReadOnly(project);
    EXPECT_FALSE(model.editable());
    EXPECT_FALSE(model.importEnabled());

    QSignalSpy changed(&model, &ScriptWorkspaceModel::changed);
    model.setText("Bodyx");
    EXPECT_EQ(changed.count(), 1) << "the refused text is announced again";
    EXPECT_EQ(model.scriptText(), "Body");
    model.setTitle("Titlex");
    EXPECT_EQ(model.scriptTitle(), "Title");
    EXPECT_EQ(script(), (ProjectScript{"Title", "Body", std::nullopt, {}}));
    EXPECT_FALSE(error().empty()) << "the store says why";
}

TEST_F(ScriptWorkspace, MissingProjectReadsEmptyAndDropsWrites)
{
    model.setProjectText(QString::fromStdString(Uuid::random().text()));
    QSignalSpy changed(&model, &ScriptWorkspaceModel::changed);
    model.setText("lost");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.scriptText(), "");
    EXPECT_FALSE(store->project(project)->scriptDocument);
}

TEST_F(ScriptWorkspace, HeadingLanguageStartsFromTheInterfaceOnEachShow)
{
    model.appeared();
    EXPECT_EQ(model.headingLanguage(), 0);
    english();
    model.appeared();
    EXPECT_EQ(model.headingLanguage(), 1);
    model.setHeadingLanguage(0);
    store->preferences().setLanguage("zh");
    store->preferences().setLanguage("en");
    EXPECT_EQ(model.headingLanguage(), 0) << "the choice lasts until the page is shown again";
    model.appeared();
    EXPECT_EQ(model.headingLanguage(), 1);
}

} // namespace
} // namespace halvo::test
