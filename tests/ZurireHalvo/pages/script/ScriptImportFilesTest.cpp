#include "ScriptFixture.h"

#include "documents/ScriptImport.h"
#include "model/Codec.h"
#include "model/HalvoError.h"
#include "sync/SyncStoreError.h"

namespace halvo::test {
namespace {

using pages::ScriptImportFlow;
namespace Mode = pages::ScriptImportMode;

std::string keyOf(const QString &path) { return Codec::hash(readFile(path)); }

class ScriptImport : public ScriptTest {
protected:
    ScriptImportFlow &flow() { return *model.importFlow(); }
    QString keptPath(const std::string &key) const { return *store->media().mediaPath(key); }
};

TEST_F(ScriptImport, FilesMadeByOtherProgramsArePreviewedAndKeptByteForByte)
{
    const struct {
        const char *name;
        QString path;
        const char *format;
        const char *text;
        std::size_t warnings;
    } rows[] = {
        {"pdf", pangoPdf("Night.pdf", "第一场 日 内\n\nINT. HARBOUR – NIGHT\n"), "pdf", "INT. HARBOUR – NIGHT", 1},
        {"docx", zippedDocx("Night.docx", {"第二场 夜 外", "EXT. PIER"}), "docx", "第二场 夜 外\nEXT. PIER", 1},
        {"txt", textFile("Night.txt", "第三场\r\nINT. BOAT\n"), "txt", "第三场\r\nINT. BOAT\n", 0},
    };
    for (const auto &row : rows) {
        setScript({"Kept title", "", std::nullopt, script().originals});
        read(row.path);
        ASSERT_TRUE(flow().pending()) << row.name << ": " << error();
        EXPECT_EQ(flow().name(), QFileInfo(row.path).fileName()) << row.name;
        EXPECT_NE(flow().text().indexOf(QString::fromUtf8(row.text)), -1) << row.name << ": " << flow().text().toStdString();
        EXPECT_EQ(flow().warnings().size(), static_cast<qsizetype>(row.warnings)) << row.name;
        EXPECT_EQ(flow().mode(), Mode::appendText) << "an empty script takes the text";
        const std::string previewed = flow().preview()->text;
        flow().confirm();
        EXPECT_FALSE(flow().pending()) << row.name << ": " << error();

        const std::string key = keyOf(row.path);
        const ProjectScript s = script();
        EXPECT_EQ(s.title, "Kept title") << "an import never touches the title";
        EXPECT_EQ(s.text, previewed) << row.name;
        EXPECT_EQ(s.sourceKey, key) << row.name;
        ASSERT_EQ(s.originals.back(), (ScriptOriginal{key, QFileInfo(row.path).fileName().toStdString(), row.format}));
        EXPECT_EQ(readFile(keptPath(key)), readFile(row.path)) << "kept byte for byte";
        EXPECT_EQ(model.sourceLabel(), "编辑副本来源：" + QFileInfo(row.path).fileName());
    }
    EXPECT_EQ(script().text, "第三场\r\nINT. BOAT\n") << "text exactly as read";
    EXPECT_EQ(script().originals.size(), 3u);
}

TEST_F(ScriptImport, ModesDecideTheText)
{
    const QString file = textFile("b.txt", "B");
    const std::string key = keyOf(file);
    const struct {
        const char *name;
        std::string before;
        int preselected;
        int chosen;
        std::string after;
        bool takesSource;
    } rows[] = {
        {"empty, append", "", Mode::appendText, Mode::appendText, "B", true},
        {"text, keep", "A", Mode::retainOriginalOnly, Mode::retainOriginalOnly, "A", false},
        {"text, append", "A", Mode::retainOriginalOnly, Mode::appendText, "A\n\nB", true},
        {"one space counts as text", " ", Mode::retainOriginalOnly, Mode::appendText, " \n\nB", true},
        {"text, replace", "A", Mode::retainOriginalOnly, Mode::replaceText, "B", true},
        {"any other value replaces", "A", Mode::retainOriginalOnly, 7, "B", true},
    };
    for (const auto &row : rows) {
        setScript({"T", row.before, std::nullopt, {}});
        read(file);
        EXPECT_EQ(flow().mode(), row.preselected) << row.name;
        flow().setMode(row.chosen);
        EXPECT_EQ(flow().replaceNote(), row.chosen == Mode::replaceText) << row.name;
        flow().confirm();
        EXPECT_EQ(script().text, row.after) << row.name;
        EXPECT_EQ(script().sourceKey, row.takesSource ? std::optional<std::string>(key) : std::nullopt) << row.name;
        EXPECT_EQ(script().originals.size(), 1u) << row.name;
        EXPECT_EQ(script().title, "T") << row.name;
    }
}

TEST_F(ScriptImport, CountsAreUserPerceivedCharacters)
{
    setScript({"", "港口e\u0301👍🏽", std::nullopt, {}});
    read(textFile("c.txt", "ab\r\n"));
    EXPECT_EQ(flow().counts(), "现有 4 字符 · 导入 3 字符");
    english();
    EXPECT_EQ(flow().counts(), "Existing 4 characters · Imported 3 characters");
}

TEST_F(ScriptImport, ScannedPdfKeepsTheOriginalOnly)
{
    setScript({"", "Typed", std::nullopt, {}});
    read(pangoPdf("scan.pdf", ""));
    ASSERT_TRUE(flow().pending()) << error();
    EXPECT_FALSE(flow().canImportText());
    EXPECT_EQ(flow().text(), "");
    ASSERT_EQ(flow().warnings().size(), 2);
    EXPECT_TRUE(flow().warnings()[1].startsWith("以下页没有可提取文字（可能为扫描/空白页），未执行 OCR：1"));
    flow().setMode(Mode::replaceText);
    flow().confirm();
    EXPECT_EQ(script().text, "Typed");
    EXPECT_EQ(script().sourceKey, std::nullopt);
    EXPECT_EQ(script().originals.size(), 1u);
}

TEST_F(ScriptImport, ReaderRefusalsPreviewNothing)
{
    const struct {
        const char *name;
        QString path;
        std::string message;
    } rows[] = {
        {"plain text without the txt extension", textFile("notes.md", "# Notes"),
         ScriptImportError::description(ScriptImportError::Case::unsupported)},
        {"a folder", dir.path(), ScriptImportError::description(ScriptImportError::Case::unreadable)},
        {"damaged Word file", textFile("broken.docx", "PK not really"),
         ScriptImportError::description(ScriptImportError::Case::unreadable)},
    };
    for (const auto &row : rows) {
        store->notices().setError(std::nullopt);
        read(row.path);
        EXPECT_FALSE(flow().pending()) << row.name;
        EXPECT_EQ(error(), row.message) << row.name;
    }
    EXPECT_FALSE(store->project(project)->scriptDocument);
}

TEST_F(ScriptImport, TheOpenPanelChoosesTheFileAndCancellingDoesNothing)
{
    flow().start();
    EXPECT_EQ(pdf->opened, 1);
    EXPECT_FALSE(flow().busy());
    pdf->openAnswer = textFile("a.txt", "A");
    flow().start();
    EXPECT_TRUE(flow().busy());
    EXPECT_TRUE(QTest::qWaitFor([&] { return flow().pending(); }, 60000));
    flow().cancel();
    EXPECT_FALSE(flow().pending());
    EXPECT_FALSE(store->project(project)->scriptDocument) << "cancelling leaves the project as it was";
}

TEST_F(ScriptImport, SameBytesTwiceKeepOneEntry)
{
    const QString first = textFile("draft.txt", "Scene");
    read(first);
    flow().confirm();
    read(textFile("renamed.txt", "Scene"));
    flow().setMode(Mode::replaceText);
    flow().confirm();
    ASSERT_EQ(script().originals.size(), 1u);
    EXPECT_EQ(script().originals[0].name, "draft.txt") << "the first entry keeps its name";
    EXPECT_EQ(script().text, "Scene");
}

TEST_F(ScriptImport, ImportIsOneUndoStepAndTheKeptFileStays)
{
    setScript({"", "Before", std::nullopt, {}});
    settle();
    model.setText("Before typed");
    const QString file = textFile("a.txt", "After");
    read(file);
    flow().setMode(Mode::replaceText);
    const std::size_t steps = store->undoHistory().count();
    flow().confirm();
    EXPECT_EQ(store->undoHistory().count(), steps + 1);
    EXPECT_EQ(script().text, "After");
    store->undo();
    EXPECT_EQ(script().text, "Before typed") << "typed edits were saved before the import";
    EXPECT_TRUE(script().originals.empty());
    EXPECT_EQ(script().sourceKey, std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(keptPath(keyOf(file))));
}

TEST_F(ScriptImport, AnotherFileUnderTheKeyRefusesTheInstall)
{
    const QString file = textFile("a.txt", "Scene");
    read(file);
    QDir().mkpath(dir.filePath("data/Media"));
    writeFile(keptPath(keyOf(file)), "other bytes");
    flow().confirm();
    EXPECT_EQ(error(), HalvoError::missingMedia().what());
    EXPECT_TRUE(flow().pending()) << "the preview stays open";
    EXPECT_FALSE(store->project(project)->scriptDocument);
    EXPECT_EQ(readFile(keptPath(keyOf(file))), "other bytes") << "never replaced";
}

TEST_F(ScriptImport, ReadOnlyProjectCannotConfirm)
{
    read(textFile("a.txt", "Scene"));
    EXPECT_TRUE(flow().confirmEnabled());
    makeReadOnly(project);
    EXPECT_FALSE(flow().confirmEnabled());
    flow().confirm(); // the permission changed between render and click
    EXPECT_EQ(error(), SyncStoreError::invalidSession().what());
    EXPECT_TRUE(flow().pending());
    EXPECT_FALSE(store->project(project)->scriptDocument);
}

TEST_F(ScriptImport, InstallRefusesWhatTheLibraryWouldNotValidate)
{
    setScript({"", std::string(999'990, 'a'), std::nullopt, {}});
    read(textFile("a.txt", "0123456789"));
    flow().setMode(Mode::appendText);
    flow().confirm();
    EXPECT_EQ(error(), HalvoError::invalidBackup().what());
    EXPECT_TRUE(flow().pending());
    EXPECT_TRUE(script().originals.empty());
}

// Kept files are checked against their key each time they are viewed or exported.
class KeptFiles : public ScriptImport {
protected:
    void SetUp() override
    {
        ScriptImport::SetUp();
        for (const QString &path : {pangoPdf("Draft.pdf", "INT. HARBOUR"), textFile("notes.txt", "Notes")}) {
            read(path);
            flow().confirm();
        }
        ASSERT_EQ(script().originals.size(), 2u);
        pdfKey = QString::fromStdString(script().originals[0].key);
        textKey = QString::fromStdString(script().originals[1].key);
        pdf->saveAnswer = dir.filePath("exported");
    }
    pages::ScriptOriginalsModel &originals() { return *model.originals(); }
    QString pdfKey, textKey;
};

TEST_F(KeptFiles, RowsFollowTheScript)
{
    const pages::RecordListModel &rows = originals().rowList();
    ASSERT_EQ(rows.count(), 2);
    EXPECT_EQ(rows.row(0).value("name").toString(), "Draft.pdf");
    EXPECT_EQ(rows.row(1).value("id").toString(), textKey);
    EXPECT_FALSE(originals().empty());
    setScript({"", "", std::nullopt, {}});
    EXPECT_TRUE(originals().empty());
}

TEST_F(KeptFiles, ViewerShowsCheckedBytes)
{
    originals().open(pdfKey);
    ASSERT_TRUE(originals().viewing()) << error();
    EXPECT_TRUE(originals().viewedIsPdf());
    EXPECT_EQ(originals().viewedPdf().toStdString(), readFile(dir.filePath("Draft.pdf")));
    const Uuid first = originals().preview()->id;
    originals().closeViewer();
    originals().open(textKey);
    EXPECT_NE(originals().preview()->id, first) << "a new item for every opening";
    EXPECT_FALSE(originals().viewedIsPdf());
    EXPECT_TRUE(originals().viewedPdf().isEmpty());
    EXPECT_EQ(originals().viewedName(), "notes.txt");

    ASSERT_TRUE(originals().exportViewed());
    EXPECT_FALSE(originals().viewing()) << "the viewer closes first";
    EXPECT_EQ(pdf->proposed, "notes.txt");
    EXPECT_EQ(readFile(dir.filePath("exported")), "Notes");
}

TEST_F(KeptFiles, ExportWritesTheExactBytesUnderTheStoredName)
{
    ASSERT_TRUE(originals().exportOriginal(pdfKey));
    EXPECT_EQ(pdf->proposed, "Draft.pdf");
    EXPECT_EQ(readFile(dir.filePath("exported")), readFile(dir.filePath("Draft.pdf")));
    // A name synced from elsewhere proposes no other folder.
    ProjectScript synced = script();
    synced.originals[0].name = "../../Draft copy.pdf";
    setScript(synced);
    ASSERT_TRUE(originals().exportOriginal(pdfKey));
    EXPECT_EQ(pdf->proposed, "Draft copy.pdf");
    pdf->saveAnswer.reset();
    EXPECT_FALSE(originals().exportOriginal(textKey)) << "a cancelled panel writes nothing";
    EXPECT_EQ(error(), "");
}

TEST_F(KeptFiles, ChangedOrMissingFilesAreNeitherShownNorExported)
{
    const QString unavailable = "原件暂不可用，请同步后重试；已有文字不会删除。";
    const struct {
        const char *name;
        std::function<void(const QString &)> damage;
        std::string exportError;
    } rows[] = {
        {"bytes changed", [](const QString &path) { writeFile(path, "changed"); }, HalvoError::missingMedia().what()},
        {"deleted", [](const QString &path) { QFile::remove(path); }, "No such file or directory"},
    };
    for (const auto &row : rows) {
        ScriptOriginal kept = script().originals[1];
        row.damage(keptPath(kept.key));
        store->notices().setError(std::nullopt);
        originals().open(textKey);
        EXPECT_FALSE(originals().viewing()) << row.name;
        EXPECT_EQ(QString::fromStdString(error()), unavailable) << row.name;
        const int asked = pdf->saved;
        EXPECT_FALSE(originals().exportOriginal(textKey)) << row.name;
        EXPECT_EQ(error(), row.exportError) << row.name;
        EXPECT_EQ(pdf->saved, asked) << "no panel for a file that failed";
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("exported"))) << row.name;
        EXPECT_EQ(script().originals.size(), 2u) << "the records stay";
    }
    english();
    originals().open(textKey);
    EXPECT_EQ(error(), "Original is unavailable. Sync and retry; existing text is retained.");
}

// A kept file larger than any import could keep is not read, even when its bytes hash to the key:
// the original is unavailable.
TEST_F(KeptFiles, AFileLargerThanTheImportLimitIsNotRead)
{
    const QString unavailable = "原件暂不可用，请同步后重试；已有文字不会删除。";
    for (const std::int64_t size : {halvo::ScriptImport::maximumBytes, halvo::ScriptImport::maximumBytes + 1}) {
        const std::string bytes(std::size_t(size), 'x');
        const std::string key = Codec::hash(bytes);
        ProjectScript kept = script();
        kept.originals.push_back({key, "large.txt", "txt"});
        setScript(kept);
        writeFile(keptPath(key), bytes);
        store->notices().setError(std::nullopt);
        const QString id = QString::fromStdString(key);
        originals().open(id);
        const bool within = size <= halvo::ScriptImport::maximumBytes;
        EXPECT_EQ(originals().viewing(), within) << size;
        EXPECT_EQ(QString::fromStdString(error()), within ? QString() : unavailable) << size;
        originals().closeViewer();
        EXPECT_EQ(originals().exportOriginal(id), within) << size;
        EXPECT_EQ(error(), within ? "" : HalvoError::missingMedia().what()) << size;
        QFile::remove(keptPath(key));
    }
}

TEST_F(KeptFiles, ReadOnlyProjectStillViewsAndExports)
{
    makeReadOnly(project);
    originals().open(pdfKey);
    EXPECT_TRUE(originals().viewing());
    EXPECT_TRUE(originals().exportOriginal(textKey));
}

} // namespace
} // namespace halvo::test
