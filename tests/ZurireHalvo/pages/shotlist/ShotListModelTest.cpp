#include "ShotListFixture.h"

#include <gtest/gtest.h>

namespace halvo::test {
namespace {

TEST_F(ShotListTest, ANewSheetStartsFromItsDefaultsOnAFreshCopy)
{
    store->updateProject(project, [](Project &p) { p.title = "Day 2/Unit C"; });
    ASSERT_TRUE(model.present(pid()));
    EXPECT_FALSE(store->hasUnsavedChanges()) << "the store saved first";
    EXPECT_TRUE(model.isOpen());
    EXPECT_EQ(model.title(), "Day 2/Unit C");
    EXPECT_EQ(model.language(), int(ShotListLanguage::bilingual));
    EXPECT_TRUE(model.images());
    EXPECT_FALSE(model.translate());
    EXPECT_EQ(model.source(), "auto");
    EXPECT_TRUE(model.ready());
    EXPECT_FALSE(model.translationAvailable()) << "the application has no provider";
    model.setTranslate(true);
    EXPECT_FALSE(model.translate()) << "translation stays off without a provider";

    store->updateProject(project, [](Project &p) { p.title = "Later"; });
    EXPECT_EQ(model.content().project.title, "Day 2/Unit C") << "later edits miss the snapshot";

    model.setLanguage(int(ShotListLanguage::english));
    model.setImages(false);
    model.close();
    EXPECT_FALSE(model.isOpen());
    ASSERT_TRUE(model.present(pid()));
    EXPECT_EQ(model.title(), "Later");
    EXPECT_EQ(model.language(), int(ShotListLanguage::bilingual));
    EXPECT_TRUE(model.images());
}

TEST_F(ShotListTest, NoSheetWhenTheSaveFailsOrTheProjectIsGone)
{
    store->updateProject(project, [](Project &p) { p.notes = "pending"; });
    breakSaving();
    EXPECT_FALSE(model.present(pid()));
    EXPECT_FALSE(model.isOpen());
    EXPECT_TRUE(store->saving().failed());

    auto other = openPages("other");
    model.setStore(other.get());
    EXPECT_FALSE(model.present(pid()));
    EXPECT_FALSE(model.present("not an id"));
    EXPECT_FALSE(model.isOpen());
}

TEST_F(ShotListTest, PreviewWaitsForTheRunOrTheUsersConsent)
{
    auto fake = openTranslating();
    EXPECT_FALSE(model.ready()) << "translatable texts, nothing translated";
    EXPECT_FALSE(model.offersContinue());
    model.setAllowOriginal(true);
    EXPECT_FALSE(model.allowOriginal()) << "only offered after a pass";
    EXPECT_EQ(model.startTitle(), "开始翻译");

    model.setSource("en");
    model.startTranslation();
    EXPECT_TRUE(model.running());
    EXPECT_FALSE(model.ready());
    auto batch = fake->current();
    ASSERT_TRUE(batch);
    batch->end({pages::TranslationEnd::failed, "Language pack missing"});
    EXPECT_FALSE(model.running());
    EXPECT_EQ(outcome(texts()[0].id, "zh"), "失败：Language pack missing");
    EXPECT_FALSE(model.ready());
    EXPECT_TRUE(model.offersContinue());
    EXPECT_EQ(model.startTitle(), "重试未完成项");
    EXPECT_TRUE(model.progress().endsWith("未全部完成"));
    model.setAllowOriginal(true);
    EXPECT_TRUE(model.ready());

    model.setTranslate(false);
    model.setTranslate(true);
    EXPECT_FALSE(model.allowOriginal()) << "switching translation clears the consent";
    EXPECT_GT(model.run().total(), 0) << "but keeps the run";

    model.setSource("zh");
    EXPECT_EQ(model.run().total(), 0);
    EXPECT_TRUE(model.progress().isEmpty());
    EXPECT_EQ(model.startTitle(), "开始翻译");
    EXPECT_EQ(outcome(texts()[0].id, "zh"), "尚未翻译");
}

TEST_F(ShotListTest, OnlyBlankOrLetterlessTextsNeedNoRun)
{
    store->updateProject(project, [](Project &p) {
        p.title = "2026-05";
        for (Act &a : p.acts) {
            a.title = " ";
            for (Shot &s : a.shots)
                s.title = s.description = "12 / 3";
        }
    });
    openTranslating();
    EXPECT_TRUE(texts().empty());
    EXPECT_TRUE(model.ready());
}

TEST_F(ShotListTest, TranslationsReachTheContentPerField)
{
    auto fake = openTranslating();
    fake->languages = {{"Day 1/Unit B", "en"}, {"第一幕", "zh-Hans"}, {"码头", "zh"}, {"Boat arrives", "en"}};
    fake->unsupported = {"zh|en"};
    model.setLanguage(int(ShotListLanguage::bilingual));
    model.startTranslation();
    const auto all = texts(); // project title, act title, 码头, Boat arrives, Wide
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(outcome(all[4].id, "zh"), "失败：Cannot detect source language. Choose it explicitly.");
    auto batch = fake->current();
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->source + "|" + batch->target, "en|zh");
    batch->answer(all[0].id, "第 1 天/B 组");
    batch->answer(all[3].id, " ");
    batch->end();
    EXPECT_FALSE(fake->current()) << "the unsupported pair sends no batch";
    EXPECT_FALSE(model.running());
    EXPECT_EQ(outcome(all[0].id, "zh"), "第 1 天/B 组");
    EXPECT_EQ(outcome(all[0].id, "en"), "同语种，保留原文：Day 1/Unit B");
    EXPECT_EQ(outcome(all[3].id, "zh"), "失败：The translation service returned no result for this field.");
    EXPECT_EQ(outcome(all[1].id, "en"), "失败：Unsupported source / target language pair: zh → en");
    store->preferences().setLanguage("en");
    EXPECT_EQ(model.outcome(QString::fromStdString(all[1].id), "zh").toStdString(),
              "Same language, original retained: 第一幕");
    EXPECT_EQ(model.progress().toStdString(), "5 / 10 incomplete");

    const auto translations = model.content().translations;
    EXPECT_EQ(translations.at(ShotListContent::resultKey(all[0].id, "zh")), "第 1 天/B 组");
    EXPECT_EQ(translations.at(ShotListContent::resultKey(all[1].id, "zh")), "第一幕");
    EXPECT_FALSE(translations.contains(ShotListContent::resultKey(all[1].id, "en"))) << "failures print as typed";
    model.setTranslate(false);
    EXPECT_TRUE(model.content().translations.empty());
}

TEST_F(ShotListTest, ProviderCancellationAndUserCancellation)
{
    auto fake = openTranslating();
    model.setLanguage(int(ShotListLanguage::english));
    model.setSource("zh");
    model.startTranslation();
    model.cancelTranslation();
    settleEvents();
    EXPECT_TRUE(fake->batches.empty()) << "a job cancelled before its host began sends nothing";
    EXPECT_EQ(model.startTitle(), "重试未完成项");
    model.startTranslation();
    const auto all = texts();
    auto batch = fake->current();
    ASSERT_TRUE(batch);
    batch->answer(all[0].id, "Day one");
    batch->end({pages::TranslationEnd::cancelled, {}});
    EXPECT_EQ(outcome(all[2].id, "en"),
              "失败：Translation was cancelled. Retry unfinished fields or explicitly continue with originals.");
    EXPECT_EQ(outcome(all[0].id, "en"), "Day one");

    model.startTranslation(); // retry: only the unfinished fields
    batch = fake->current();
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->requests.size(), all.size() - 1);
    batch->answer(all[1].id, "Act one");
    model.close();
    settleEvents();
    EXPECT_FALSE(batch->alive) << "closing cancels the provider's work";
    EXPECT_FALSE(model.isOpen());
    EXPECT_EQ(model.run().outcome(ShotListContent::resultKey(all[2].id, "en"))->kind,
              pages::ShotTranslationOutcome::cancelled);
    EXPECT_EQ(model.run().outcome(ShotListContent::resultKey(all[1].id, "en"))->text, "Act one");
}

TEST_F(ShotListTest, AProviderThatAnswersFinishesTheRun)
{
    auto fake = openTranslating();
    fake->answersItself = true;
    model.setSource("ja");
    model.startTranslation();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.running(); }, 5000));
    EXPECT_EQ(fake->batches.size(), 2u) << "ja|en then ja|zh";
    EXPECT_TRUE(model.run().finished());
    EXPECT_TRUE(model.ready());
    EXPECT_TRUE(model.progress().endsWith("已就绪"));
    EXPECT_EQ(outcome(texts()[2].id, "en"), "en: 码头");
}

} // namespace
} // namespace halvo::test
