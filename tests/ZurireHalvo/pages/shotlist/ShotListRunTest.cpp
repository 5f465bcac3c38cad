#include "ShotListTranslationRun.h"

#include <gtest/gtest.h>

namespace halvo::test {
namespace {

using pages::ShotListTranslationRun;
using pages::ShotTranslationOutcome;
using Outcome = ShotTranslationOutcome;

// A project of `count` shots titled `prefix` and their number, in one act without a title.
Project projectOf(int count, const std::string &prefix = "Shot ")
{
    Project p;
    p.id = Uuid::random();
    Act act;
    act.id = Uuid::random();
    for (int i = 0; i < count; ++i) {
        Shot s;
        s.id = Uuid::random();
        s.title = prefix + std::to_string(i + 1);
        act.shots.push_back(s);
    }
    p.acts.push_back(act);
    return p;
}

ShotListTranslationRun::Recognizer recognizing(std::map<std::string, std::string> languages)
{
    return [languages](const std::string &text) -> std::optional<std::string> {
        const auto found = languages.find(text);
        return found == languages.end() ? std::nullopt : std::optional(found->second);
    };
}

std::string key(const ShotListText &text, const std::string &target) { return ShotListContent::resultKey(text.id, target); }

TEST(ShotListRun, PlansJobsByLanguagePairInKeyOrder)
{
    Project p = projectOf(3);
    p.acts[0].shots[0].title = "碼頭";
    p.acts[0].shots[1].title = "港";
    p.acts[0].shots[2].title = "Bonjour";
    const ShotListContent content(p, ShotListLanguage::bilingual, true);
    ShotListTranslationRun run;
    run.start(content, "auto", recognizing({{"碼頭", "zh-Hant"}, {"港", "ja"}, {"Bonjour", "en"}}));
    const auto texts = content.texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(run.total(), 6);
    EXPECT_EQ(run.outcome(key(texts[0], "zh")), (Outcome{Outcome::unchanged, "碼頭"})) << "zh-Hant counts as zh";
    EXPECT_EQ(run.outcome(key(texts[2], "en")), (Outcome{Outcome::unchanged, "Bonjour"}));
    std::vector<std::string> pairs;
    for (const auto &job : run.jobs())
        pairs.push_back(job.source + "|" + job.target + " " + job.texts.front().source);
    EXPECT_EQ(pairs, (std::vector<std::string>{"en|zh Bonjour", "ja|en 港", "ja|zh 港", "zh|en 碼頭"}));
    EXPECT_TRUE(run.running());
    EXPECT_EQ(run.job()->id, run.jobs().front().id);
    EXPECT_EQ(run.completed(), 2);
}

TEST(ShotListRun, CutsGroupsIntoJobsOfAtMost24)
{
    const ShotListContent content(projectOf(50), ShotListLanguage::bilingual, true);
    ShotListTranslationRun run;
    run.start(content, "en", {});
    std::vector<std::size_t> sizes;
    for (const auto &job : run.jobs()) {
        EXPECT_EQ(job.source + "|" + job.target, "en|zh");
        sizes.push_back(job.texts.size());
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{24, 24, 2}));
    EXPECT_EQ(run.jobs()[1].texts.front().source, "Shot 25") << "in content order";
    EXPECT_EQ(run.completed(), 50) << "every text is unchanged for en";
}

TEST(ShotListRun, UndetectedTextsFailPerTargetAndRetryWithAnExplicitSource)
{
    const ShotListContent content(projectOf(1, "???x"), ShotListLanguage::bilingual, true);
    ShotListTranslationRun run;
    run.start(content, "auto", recognizing({}));
    const ShotListText text = content.texts().front();
    for (const char *target : {"zh", "en"})
        EXPECT_EQ(run.outcome(key(text, target)), (Outcome{Outcome::failed, ShotListTranslationRun::undetected}));
    EXPECT_FALSE(run.running());
    EXPECT_FALSE(run.finished());
    run.start(content, "fr", {});
    ASSERT_EQ(run.jobs().size(), 2u);
    EXPECT_EQ(run.jobs()[0].source + "|" + run.jobs()[0].target, "fr|en");
    EXPECT_FALSE(run.outcome(key(text, "en"))) << "failures are dropped by a new pass";
}

TEST(ShotListRun, AnswersCountOnlyForTheCurrentJobAndItsTexts)
{
    const ShotListContent content(projectOf(3), ShotListLanguage::chinese, true);
    ShotListTranslationRun run;
    run.start(content, "en", {});
    const auto texts = content.texts();
    const Uuid job = run.job()->id;
    run.receive("镜头", texts[0].id, Uuid::random());        // another job
    run.receive("镜头", "nobody:title", job);                 // not in the job
    run.receive(" \n\t ", texts[1].id, job);                  // blank
    run.receive("  镜头 2 ", texts[2].id, job);               // kept with its spaces
    run.receive("第一", texts[0].id, job);
    run.receive("镜头 1", texts[0].id, job);                  // a later answer replaces
    EXPECT_EQ(run.outcome(key(texts[0], "zh")), (Outcome{Outcome::translated, "镜头 1"}));
    EXPECT_FALSE(run.outcome(key(texts[1], "zh")));
    EXPECT_EQ(run.outcome(key(texts[2], "zh")), (Outcome{Outcome::translated, "  镜头 2 "}));
    run.end(Uuid::random(), "ignored");
    EXPECT_TRUE(run.running());
    run.end(job, std::nullopt);
    EXPECT_EQ(run.outcome(key(texts[1], "zh")), (Outcome{Outcome::failed, ShotListTranslationRun::noResult}));
    EXPECT_FALSE(run.running());
    EXPECT_EQ(run.completed(), 2);
    EXPECT_FALSE(run.finished());
}

TEST(ShotListRun, RetryKeepsCompletedResultsAndQueuesTheRest)
{
    const ShotListContent content(projectOf(3), ShotListLanguage::chinese, true);
    const auto texts = content.texts();
    ShotListTranslationRun run;
    run.start(content, "en", {});
    run.receive("一", texts[0].id, run.job()->id);
    run.end(run.job()->id, "Network gone");
    EXPECT_EQ(run.outcome(key(texts[1], "zh")), (Outcome{Outcome::failed, "Network gone"}));
    run.start(content, "en", {});
    ASSERT_EQ(run.jobs().size(), 1u);
    std::vector<std::string> queued;
    for (const auto &t : run.job()->texts)
        queued.push_back(t.id);
    EXPECT_EQ(queued, (std::vector<std::string>{texts[1].id, texts[2].id}));
    EXPECT_EQ(run.outcome(key(texts[0], "zh")), (Outcome{Outcome::translated, "一"}));
    for (const auto &t : {texts[1], texts[2]})
        run.receive("好", t.id, run.job()->id);
    run.end(run.job()->id, std::nullopt);
    EXPECT_TRUE(run.finished());
}

TEST(ShotListRun, CancelMarksEveryQueuedFieldAndIgnoresTheWindDown)
{
    const ShotListContent content(projectOf(30), ShotListLanguage::chinese, true);
    const auto texts = content.texts();
    ShotListTranslationRun run;
    run.start(content, "en", {});
    const Uuid first = run.job()->id;
    run.receive("一", texts[0].id, first);
    run.start(content, "fr", {}); // ignored while running
    EXPECT_EQ(run.jobs().front().source, "en");
    run.cancel();
    EXPECT_FALSE(run.running());
    EXPECT_EQ(run.outcome(key(texts[0], "zh")), (Outcome{Outcome::translated, "一"}));
    EXPECT_EQ(run.outcome(key(texts[1], "zh")), (Outcome{Outcome::cancelled, ""}));
    EXPECT_EQ(run.outcome(key(texts[29], "zh")), (Outcome{Outcome::cancelled, ""})) << "queued job";
    run.end(first, "Translation was cancelled.");
    EXPECT_EQ(run.outcome(key(texts[1], "zh")), (Outcome{Outcome::cancelled, ""}));
}

TEST(ShotListRun, NothingToTranslateIsNeverFinished)
{
    Project p = projectOf(2, "");
    p.acts[0].shots[1].title = "12/3 — 4";
    const ShotListContent content(p, ShotListLanguage::bilingual, true);
    ShotListTranslationRun run;
    run.start(content, "auto", recognizing({}));
    EXPECT_EQ(run.total(), 0);
    EXPECT_TRUE(run.jobs().empty());
    EXPECT_FALSE(run.finished());
}

} // namespace
} // namespace halvo::test
