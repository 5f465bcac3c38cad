#include "PdfTestSupport.h"
#include "ProductionFixture.h"

#include "documents/ProductionDocument.h"
#include "documents/ScriptImport.h"
#include "documents/ShotListContent.h"
#include "documents/ShotListDocument.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace halvo;

// The export sheets render previews and read scripts on worker threads: every document made on
// several threads at once equals the one made alone.
TEST(ConcurrentRendering, DocumentsAndImportsOnSeveralThreadsMatchTheOnesMadeAlone)
{
    test::MediaStore store;
    const Project project = test::productionProject(12, &store);
    // Each job reads the images through its own function, so the jobs share no counter.
    const auto media = [files = store.files](const std::string &key) -> std::optional<std::string> {
        const auto found = files.find(key);
        return found == files.end() ? std::nullopt : std::optional<std::string>(found->second);
    };
    const QByteArray docx = test::fixture(QStringLiteral("script-sample.docx"));
    ASSERT_FALSE(docx.isEmpty());
    const std::vector<std::function<std::string()>> jobs{
        [&] { return test::pdfRawText(ProductionDocument::render(project, ProductionDocument::Role::dp, PDFLanguage::chinese, media)); },
        [&] { return test::pdfRawText(ProductionDocument::render(project, ProductionDocument::Role::director, PDFLanguage::english, media)); },
        [&] { return test::pdfRawText(ShotListDocument::render(ShotListContent(project, ShotListLanguage::bilingual, true), media)); },
        [&] { return ScriptImport::decode(docx, "script.docx").text; },
        [&] {
            const std::string draft = ShotListDocument::render(ShotListContent(project, ShotListLanguage::english, false), media);
            return ScriptImport::decode(QByteArray::fromStdString(draft), "list.pdf").text;
        },
    };
    std::vector<std::string> alone;
    for (const auto &job : jobs)
        alone.push_back(job());
    for (const auto &text : alone)
        ASSERT_FALSE(text.empty());

    const int rounds = 2;
    std::vector<std::string> together(jobs.size() * rounds);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < together.size(); ++i)
        threads.emplace_back([&, i] { together[i] = jobs[i % jobs.size()](); });
    for (auto &thread : threads)
        thread.join();
    for (std::size_t i = 0; i < together.size(); ++i)
        EXPECT_EQ(together[i], alone[i % jobs.size()]) << "job " << i % jobs.size();
}
