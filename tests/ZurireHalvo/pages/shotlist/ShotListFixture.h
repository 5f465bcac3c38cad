#pragma once

// A real store with one project for the shot-list export, and an in-process translation
// provider whose batches the test answers (or that answers them itself, a turn of the event
// loop later).

#include "PageFixture.h"

#include "ShotListExportModel.h"
#include "Translator.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <map>
#include <set>

namespace halvo::test {

// Runs what the event loop holds, hosts let go included.
inline void settleEvents()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class FakeTranslator : public pages::Translator {
public:
    struct Batch {
        std::string source, target;
        std::vector<pages::TranslationRequest> requests;
        pages::TranslationHandlers handlers;
        bool alive = true;

        void answer(const std::string &id, const std::string &text) { if (alive) handlers.response(text, id); }
        void end(pages::TranslationEnd end = {}) { if (alive) handlers.ended(end); }
    };

    std::map<std::string, std::string> languages; // text → dominant language
    std::set<std::string> unsupported;            // "source|target"
    bool answersItself = false;                   // "<target>: <text>" for every request
    std::vector<std::shared_ptr<Batch>> batches;

    std::optional<std::string> dominantLanguage(const std::string &text) const override
    {
        const auto found = languages.find(text);
        return found == languages.end() ? std::nullopt : std::optional(found->second);
    }
    Availability status(const std::string &source, const std::string &target) const override
    {
        return unsupported.contains(source + "|" + target) ? Availability::unsupported : Availability::installed;
    }
    std::unique_ptr<pages::TranslationTask> translate(const std::string &source, const std::string &target,
                                                      std::vector<pages::TranslationRequest> requests,
                                                      pages::TranslationHandlers handlers) override
    {
        auto batch = std::make_shared<Batch>(Batch{source, target, std::move(requests), std::move(handlers)});
        batches.push_back(batch);
        if (answersItself)
            QMetaObject::invokeMethod(QCoreApplication::instance(), [batch] {
                for (const auto &r : std::vector(batch->requests))
                    batch->answer(r.clientIdentifier, batch->target + ": " + r.sourceText);
                batch->end();
            }, Qt::QueuedConnection);
        return std::make_unique<Task>(batch);
    }
    // The batch being worked on, after the host had its turn.
    std::shared_ptr<Batch> current()
    {
        settleEvents();
        return batches.empty() || !batches.back()->alive ? nullptr : batches.back();
    }

private:
    struct Task : pages::TranslationTask {
        explicit Task(std::shared_ptr<Batch> b) : batch(std::move(b)) {}
        ~Task() override { batch->alive = false; }
        std::shared_ptr<Batch> batch;
    };
};

class ShotListTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        qputenv("TMPDIR", folder("tmp").toUtf8());
        QDir().mkpath(folder("tmp"));
        project = store->addProject("Day 1/Unit B", "");
        act = store->addAct(project);
        store->updateAct(project, act, [](Act &a) { a.title = "第一幕"; });
        for (const auto &[title, description] : {std::pair{"码头", "Boat arrives"}, {"Wide", "12/3"}}) {
            const Uuid s = store->addShot(project, act, std::nullopt);
            store->updateShot(project, act, s, [&](Shot &shot) {
                shot.title = title;
                shot.description = description;
            });
        }
        store->flush();
        model.setStore(store.get());
    }
    void TearDown() override
    {
        pages::Translator::install(nullptr);
        qunsetenv("TMPDIR");
        PageTest::TearDown();
    }
    QString pid() const { return QString::fromStdString(project.text()); }
    std::shared_ptr<FakeTranslator> installFake()
    {
        auto fake = std::make_shared<FakeTranslator>();
        pages::Translator::install(fake);
        return fake;
    }
    // Opens the sheet with translation on over a fake provider.
    std::shared_ptr<FakeTranslator> openTranslating()
    {
        auto fake = installFake();
        EXPECT_TRUE(model.present(pid()));
        model.setTranslate(true);
        return fake;
    }
    std::string outcome(const std::string &id, const std::string &target) const
    {
        return model.outcome(QString::fromStdString(id), QString::fromStdString(target)).toStdString();
    }
    std::vector<ShotListText> texts() const { return model.content().texts(); }

    Uuid project, act;
    pages::ShotListExportModel model;
};

} // namespace halvo::test
