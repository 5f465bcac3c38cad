#pragma once

// A real store on a scratch folder for page models, with a scripted PDF save panel and an
// opener that records what it was asked to open.

#include "StoreFixture.h"

#include "sync/SyncDatabase.h"

#include <QSignalSpy>

namespace halvo::test {

struct PdfPanels : ScriptedPanels {
    std::optional<PdfTarget> pdfAnswer;
    QString pdfProposed;
    std::string pdfInterface;
    int pdfAsked = 0;
    std::optional<PdfTarget> savePdf(const QString &name, const std::string &interfaceLanguage) override
    {
        ++pdfAsked;
        pdfProposed = name;
        pdfInterface = interfaceLanguage;
        return pdfAnswer;
    }
};

class PageTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        pdf = std::make_shared<PdfPanels>();
        panels = pdf;
        store = openPages();
    }

    std::unique_ptr<HalvoStore> openPages(const QString &name = "data")
    {
        StorePlatform p = platform();
        p.openFile = [this](const QString &path) { opened.append(path); };
        return std::make_unique<HalvoStore>(folder(name), std::move(p));
    }

    // A project of `shots` shots in one act; ids of the project and the act.
    std::pair<Uuid, Uuid> projectWithShots(const std::string &title, int shots)
    {
        const Uuid p = store->addProject(title, "");
        const Uuid a = store->addAct(p);
        for (int i = 0; i < shots; ++i)
            store->addShot(p, a, std::nullopt);
        return {p, a};
    }

    std::vector<Uuid> shotIDs(const Uuid &p, const Uuid &a) const
    {
        std::vector<Uuid> ids;
        const Act act = *store->act(p, a);
        for (const Shot &s : act.shots)
            ids.push_back(s.id);
        return ids;
    }

    void makeReadOnly(const Uuid &p) { store->sharing().updateAccess({accessFor(p, "viewer")}); }

    // Another process writes the library, so the store's next save fails.
    void breakSaving()
    {
        SyncDatabase other(store->root());
        Library changed = other.read();
        changed.projects.at(0).notes += " (other process)";
        other.commitLocal(other.read(), changed);
    }

    // The store's next edit becomes one undo step of its own.
    void settle()
    {
        store->flush();
        clock += 10;
    }

    std::shared_ptr<PdfPanels> pdf;
    std::unique_ptr<HalvoStore> store;
    QStringList opened;
};

} // namespace halvo::test
