#pragma once

// A real store with one project for the related-files page, real files and folders under the
// scratch folder, and an open panel that answers what the test queued.

#include "PageFixture.h"

#include "RelatedFileAccess.h"

#include <QDir>
#include <QFile>

namespace halvo::test {

struct ReferencePanels : PdfPanels {
    QStringList answer;
    struct Asked {
        bool folders, single;
        QString message;
    };
    std::vector<Asked> asked;
    QStringList openReferences(bool folders, bool single, const QString &message) override
    {
        asked.push_back({folders, single, message});
        return answer;
    }
};

class RelatedTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        store.reset();
        refs = std::make_shared<ReferencePanels>();
        pdf = refs;
        panels = refs;
        store = openPages();
        project = store->addProject("港口夜戏 / Harbour", "");
        settle();
    }

    // A file (its folders made) or a folder under the scratch folder "files"; its absolute path.
    QString file(const QString &rel, std::string_view bytes = "x")
    {
        const QString path = dir.filePath("files/" + rel);
        QDir().mkpath(QFileInfo(path).path());
        writeFile(path, bytes);
        return path;
    }
    QString folder(const QString &rel)
    {
        const QString path = dir.filePath("files/" + rel);
        QDir().mkpath(path);
        return path;
    }

    // A reference as the page makes it, stored through the store's edit entry point.
    RelatedFile link(RelatedFileKind kind, const QString &path, const std::string &notes = {})
    {
        RelatedFile f{Uuid::random(), kind, QFileInfo(path).fileName().toStdString(), path.toStdString(),
                      pages::RelatedFileAccess::bookmark(path), notes};
        store->updateProject(project, [&](Project &p) { p.attach(f); });
        settle();
        return f;
    }
    RelatedFile webLink(const std::string &name, const std::string &address)
    {
        RelatedFile f{Uuid::random(), RelatedFileKind::link, name, address, std::nullopt, {}};
        store->updateProject(project, [&](Project &p) { p.attach(f); });
        settle();
        return f;
    }

    std::vector<RelatedFile> files() const { return store->project(project)->relatedFiles(); }
    QString pid() const { return QString::fromStdString(project.text()); }
    static QString idOf(const RelatedFile &f) { return QString::fromStdString(f.id.text()); }

    std::shared_ptr<ReferencePanels> refs;
    Uuid project;
};

} // namespace halvo::test
