#include "HalvoMotion.h"
#include "HalvoType.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace halvo::design;

TEST(HalvoType, FamiliesInOrder)
{
    const auto &f = families();
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[0], "Inter-Regular");
    EXPECT_EQ(f[1], "Inter-Medium");
    EXPECT_EQ(f[2], "Inter-SemiBold");
    EXPECT_EQ(f[3], "Inter-Bold");
}

TEST(HalvoType, SevenStylesWithTheirFaceAndSize)
{
    struct Row {
        TextStyle style;
        const char *face;
        double size;
        QFont::Weight weight;
    };
    const Row rows[] = {
        {TextStyle::Title, "Inter-SemiBold", 24, QFont::DemiBold}, {TextStyle::Heading, "Inter-SemiBold", 20, QFont::DemiBold},
        {TextStyle::Body, "Inter-Regular", 16, QFont::Normal},     {TextStyle::Label, "Inter-Medium", 14, QFont::Medium},
        {TextStyle::Caption, "Inter-Regular", 12, QFont::Normal},  {TextStyle::Emphasis, "Inter-SemiBold", 16, QFont::DemiBold},
        {TextStyle::Small, "Inter-Regular", 12, QFont::Normal},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string(typeStyle(r.style).name));
        EXPECT_EQ(typeStyle(r.style).face, r.face);
        EXPECT_EQ(typeStyle(r.style).size, r.size);
        const QFont f = font(r.style);
        EXPECT_EQ(f.family(), QStringLiteral("Inter"));
        EXPECT_EQ(f.pixelSize(), int(r.size));
        EXPECT_EQ(f.weight(), r.weight);
    }
    EXPECT_EQ(font(TextStyle::Caption), font(TextStyle::Small));
}

TEST(HalvoType, WeightToFaceNeverSynthesises)
{
    struct Row {
        Weight weight;
        const char *face;
    };
    const Row rows[] = {
        {Weight::Bold, "Inter-Bold"},        {Weight::Semibold, "Inter-SemiBold"}, {Weight::Medium, "Inter-Medium"},
        {Weight::Regular, "Inter-Regular"},  {Weight::Light, "Inter-Regular"},     {Weight::Thin, "Inter-Regular"},
        {Weight::UltraLight, "Inter-Regular"}, {Weight::Heavy, "Inter-Regular"},   {Weight::Black, "Inter-Regular"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(faceForWeight(r.weight), r.face);
    EXPECT_EQ(font(14, Weight::Semibold), fontForFace("Inter-SemiBold", 14));
    EXPECT_EQ(font(14, Weight::Semibold).weight(), QFont::DemiBold);
    EXPECT_EQ(font(14, Weight::Semibold).pixelSize(), 14);
    EXPECT_EQ(font(20, Weight::Heavy).weight(), QFont::Normal);
}

TEST(HalvoMotion, FourCurves)
{
    const MotionCurve &feedback = motion(MotionName::Feedback);
    EXPECT_EQ(feedback.durationMs, 120);
    EXPECT_DOUBLE_EQ(feedback.c1x, 0.4);
    EXPECT_DOUBLE_EQ(feedback.c1y, 0.0);
    EXPECT_DOUBLE_EQ(feedback.c2x, 0.2);
    EXPECT_DOUBLE_EQ(feedback.c2y, 1.0);
    EXPECT_EQ(motion(MotionName::Selection).durationMs, 160);
    EXPECT_EQ(motion(MotionName::Disclosure).durationMs, 200);
    EXPECT_EQ(motion(MotionName::Arrival).durationMs, 180);
    // ease-out starts at full speed; ease-in-out starts slowly
    EXPECT_DOUBLE_EQ(motion(MotionName::Selection).c1x, 0.0);
    EXPECT_GT(motion(MotionName::Disclosure).c1x, 0.0);
}

TEST(HalvoMotion, EffectiveSwitchReadsThePreferenceOnlyWhenTheSystemIsOff)
{
    int reads = 0;
    auto preference = [&](bool value) {
        return [&reads, value] {
            ++reads;
            return value;
        };
    };
    EXPECT_TRUE(effectiveReduceMotion(true, preference(false)));
    EXPECT_EQ(reads, 0);
    EXPECT_TRUE(effectiveReduceMotion(false, preference(true)));
    EXPECT_FALSE(effectiveReduceMotion(false, preference(false)));
    EXPECT_EQ(reads, 2);
    EXPECT_DOUBLE_EQ(arrivalOpacity(false, false), 0.96);
    EXPECT_DOUBLE_EQ(arrivalOpacity(false, true), 1.0);
    EXPECT_DOUBLE_EQ(arrivalOpacity(true, false), 1.0);
}

TEST(HalvoMotion, PreferenceIsStoredUnderItsKeyAndAbsentMeansOff)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    EXPECT_FALSE(storedReduceMotionPreference()); // first launch

    HalvoMotion motion(nullptr);
    EXPECT_FALSE(motion.reduced());
    int changes = 0;
    QObject::connect(&motion, &HalvoMotion::reducedChanged, [&] { ++changes; });
    motion.setPreferredReduced(true);
    EXPECT_TRUE(motion.reduced());
    EXPECT_EQ(QSettings(QStringLiteral("ZurireHalvo"), QStringLiteral("ZurireHalvo")).value("HalvoReduceMotion").toBool(), true);
    EXPECT_EQ(motion.duration(motion.feedback()), 0);

    // Another part of the program turns it off in the settings; a reload applies it.
    storeReduceMotionPreference(false);
    motion.reloadPreference();
    EXPECT_FALSE(motion.reduced());
    EXPECT_EQ(motion.duration(motion.feedback()), 120);
    motion.setSystemReduced(true);
    EXPECT_TRUE(motion.reduced());
    EXPECT_EQ(changes, 3);
}
