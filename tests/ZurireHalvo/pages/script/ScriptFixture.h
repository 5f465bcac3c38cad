#pragma once

// A real store with one project for the script pages, and script files made the way users get
// them: PDFs laid out by pango-view (cairo), Word files packed by zip, text written as bytes.

#include "PageFixture.h"

#include "ScriptWorkspaceModel.h"

#include <QDir>
#include <QProcess>
#include <QTest>

namespace halvo::test {

class ScriptTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        project = store->addProject("Harbour / Night", "");
        model.setStore(store.get());
        model.setProjectText(QString::fromStdString(project.text()));
    }

    ProjectScript script() const { return store->project(project)->scriptDocument.value_or(ProjectScript()); }
    void setScript(const ProjectScript &s)
    {
        store->updateProject(project, [&](Project &p) { p.scriptDocument = s; });
        store->flush();
    }
    void english() { store->preferences().setLanguage("en"); }

    // A one-page-per-form-feed PDF of the text, laid out by pango-view.
    QString pangoPdf(const QString &name, const QString &text)
    {
        const QString source = dir.filePath(name + ".txt");
        writeFile(source, text.toStdString());
        const QString out = dir.filePath(name);
        const int rc = QProcess::execute("pango-view", {"--no-display", "--font=Noto Sans CJK SC 14",
                                                        "--output=" + out, source});
        EXPECT_EQ(rc, 0) << "pango-view";
        return out;
    }

    // A Word file of one paragraph per line, packed by zip.
    QString zippedDocx(const QString &name, const QStringList &paragraphs)
    {
        const QString root = dir.filePath(name + ".parts");
        QDir().mkpath(root + "/word");
        QDir().mkpath(root + "/_rels");
        writeFile(root + "/[Content_Types].xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/"
                  "package/2006/content-types\"><Override PartName=\"/word/document.xml\" ContentType=\""
                  "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>");
        writeFile(root + "/_rels/.rels",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
                  "package/2006/relationships\"><Relationship Id=\"r1\" Type=\"http://schemas.openxmlformats.org/"
                  "officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>");
        QString body;
        for (const QString &p : paragraphs)
            body += "<w:p><w:r><w:t>" + p.toHtmlEscaped() + "</w:t></w:r></w:p>";
        writeFile(root + "/word/document.xml",
                  ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document xmlns:w=\"http://schemas.openxmlformats.org/"
                   "wordprocessingml/2006/main\"><w:body>" + body + "</w:body></w:document>").toStdString());
        const QString out = dir.filePath(name);
        QProcess zip;
        zip.setWorkingDirectory(root);
        zip.start("zip", {"-q", "-X", "-r", out, "[Content_Types].xml", "_rels", "word"});
        EXPECT_TRUE(zip.waitForFinished(60000) && zip.exitCode() == 0) << "zip";
        return out;
    }

    QString textFile(const QString &name, std::string_view bytes)
    {
        const QString out = dir.filePath(name);
        writeFile(out, bytes);
        return out;
    }

    // Reads the file through the import flow and waits for the worker to hand the result back.
    void read(const QString &path)
    {
        pages::ScriptImportFlow &flow = *model.importFlow();
        flow.read(path);
        EXPECT_TRUE(flow.busy());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !flow.busy(); }, 60000));
    }

    std::string error() const { return store->notices().error().value_or(""); }

    Uuid project;
    pages::ScriptWorkspaceModel model;
};

} // namespace halvo::test
