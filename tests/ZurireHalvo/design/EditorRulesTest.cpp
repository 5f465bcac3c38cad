#include "DisclosureState.h"
#include "NamedSignals.h"
#include "ParagraphSync.h"
#include "ParametersEditorModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace halvo::design;

TEST(ParametersEditor, ThreeSectionsAndSixteenLabelsExactly)
{
    const char *rows[][3] = {
        {"manufacturer", "镜头厂商", "Manufacturer"},
        {"focal", "焦段 (mm)", "Focal length (mm)"},
        {"aperture", "光圈 (T / f)", "Aperture (T / f)"},
        {"filters", "滤镜\xEF\xBC\x88黑柔 / 白柔 / CPL 等\xEF\xBC\x89", "Filters (Black / White Mist, CPL\xE2\x80\xA6)"},
        {"nd", "ND\xEF\xBC\x88无 / 1/16 / 1/8 等\xEF\xBC\x89", "ND (None / 1/16 / 1/8\xE2\x80\xA6) "},
        {"iso", "ISO", "ISO"},
        {"shutterMode", "快门模式\xEF\xBC\x88速度 / 角度\xEF\xBC\x89", "Shutter mode (speed / angle)"},
        {"shutter", "快门值\xEF\xBC\x88" "1/48 s / 180\xC2\xB0\xEF\xBC\x89", "Shutter value (1/48 s / 180\xC2\xB0)"},
        {"wb", "白平衡 (K)", "White balance (K)"},
        {"tint", "Tint", "Tint"},
        {"resolution", "分辨率", "Resolution"},
        {"aspect", "画幅", "Aspect ratio"},
        {"fps", "帧率 (fps)", "Frame rate (fps)"},
        {"log", "Log / 曲线", "Log / curve"},
        {"raw", "RAW / 格式", "RAW / format"},
        {"lut", "监视 LUT 名称\xEF\xBC\x8F信息", "Monitoring LUT name / information"},
    };
    const auto &sections = parameterSections();
    EXPECT_EQ(sections[0].zh, "镜头");
    EXPECT_EQ(sections[0].en, "Lens");
    EXPECT_EQ(sections[1].zh, "相机");
    EXPECT_EQ(sections[1].en, "Camera");
    EXPECT_EQ(sections[2].zh, "录制与监视");
    EXPECT_EQ(sections[2].en, "Recording & monitoring");
    std::size_t n = 0;
    for (const auto &section : sections)
        for (int i = 0; i < section.count; ++i, ++n) {
            ASSERT_LT(n, std::size(rows));
            const ParameterField &f = section.fields[std::size_t(i)];
            EXPECT_EQ(f.key, rows[n][0]);
            EXPECT_EQ(f.zh, rows[n][1]) << f.key;
            EXPECT_EQ(f.en, rows[n][2]) << f.key;
        }
    EXPECT_EQ(n, 16u);
    EXPECT_EQ(std::string(sections[0].fields[4].en).back(), ' '); // "nd" keeps its trailing space
}

TEST(ParametersEditor, LanguageIsEnglishOnlyForExactlyEn)
{
    ParametersEditorModel model;
    auto firstTitles = [&] {
        const QVariantMap section = model.sections().first().toMap();
        return std::make_pair(section.value("title").toString(),
                              section.value("fields").toList().first().toMap().value("label").toString());
    };
    model.setLanguage("en");
    EXPECT_EQ(firstTitles(), std::make_pair(QStringLiteral("Lens"), QStringLiteral("Manufacturer")));
    for (const char *other : {"zh", "", "EN", "en-US"}) {
        model.setLanguage(other);
        EXPECT_EQ(firstTitles(), std::make_pair(QStringLiteral("镜头"), QStringLiteral("镜头厂商"))) << other;
    }
}

TEST(ParametersEditor, EditsAreStoredExactlyAsTyped)
{
    ParametersEditorModel model;
    model.setParameters({{"iso", "800"}, {"custom", "kept"}});
    QSignalSpy edited(&model, &ParametersEditorModel::edited);
    model.edit("focal", " 35 ");
    ASSERT_EQ(edited.size(), 1);
    const QVariantMap out = edited.at(0).at(0).toMap();
    EXPECT_EQ(out.value("focal").toString(), QStringLiteral(" 35 "));
    EXPECT_EQ(out.value("iso").toString(), QStringLiteral("800"));
    EXPECT_EQ(out.value("custom").toString(), QStringLiteral("kept"));
    EXPECT_EQ(model.value("never"), QString());
    model.edit("focal", " 35 "); // same text: nothing to write
    EXPECT_EQ(edited.size(), 1);
    model.edit("wb", ""); // an empty text on an absent key is still stored
    EXPECT_EQ(edited.size(), 2);
    EXPECT_TRUE(edited.at(1).at(0).toMap().contains("wb"));
}

TEST(ParametersEditor, EditingPassEnds)
{
    ParametersEditorModel model;
    QSignalSpy finished(&model, &ParametersEditorModel::finished);
    model.focusMoved("focal"); // arriving from outside does not count
    EXPECT_EQ(finished.size(), 0);
    model.edit("focal", "50");
    model.focusMoved("aperture");
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.at(0).at(0).toMap().value("focal").toString(), QStringLiteral("50"));
    model.focusMoved("aperture"); // no move
    EXPECT_EQ(finished.size(), 1);
    model.submitted(); // Return, focus stays
    EXPECT_EQ(finished.size(), 2);
    model.focusMoved(""); // out of the editor
    EXPECT_EQ(finished.size(), 3);
    model.focusMoved("");
    EXPECT_EQ(finished.size(), 3);
    model.disappeared();
    EXPECT_EQ(finished.size(), 4);
}

namespace {
class FakePageMemory : public QObject
{
    Q_OBJECT
public:
    QMap<QString, bool> panels;
    Q_INVOKABLE bool panel(const QVariant &route, const QString &key) const
    {
        return panels.value(route.toString() + '|' + key, false);
    }
    Q_INVOKABLE void setPanel(const QVariant &route, const QString &key, bool value)
    {
        panels[route.toString() + '|' + key] = value;
        Q_EMIT panelsChanged();
    }
Q_SIGNALS:
    void panelsChanged();
};
} // namespace

TEST(Disclosure, RemembersPerPageOnlyWithKeyMemoryAndRoute)
{
    FakePageMemory memory;
    DisclosureState a;
    a.setMemory(&memory);
    a.setRoute("project/1");
    a.setStateKey("project-defaults");
    EXPECT_TRUE(a.remembered());
    EXPECT_FALSE(a.expanded()); // never stored: closed
    a.toggle();
    EXPECT_TRUE(memory.panels.value("project/1|project-defaults"));

    // The same page built again reads the remembered value; another project's page starts closed.
    DisclosureState again;
    again.setMemory(&memory);
    again.setRoute("project/1");
    again.setStateKey("project-defaults");
    EXPECT_TRUE(again.expanded());
    DisclosureState other;
    other.setMemory(&memory);
    other.setRoute("project/2");
    other.setStateKey("project-defaults");
    EXPECT_FALSE(other.expanded());

    // Two disclosures with one key on one page share the value and both hear of changes.
    QSignalSpy heard(&a, &DisclosureState::expandedChanged);
    again.setExpanded(false);
    EXPECT_FALSE(a.expanded());
    EXPECT_GE(heard.size(), 1);

    // No key, or no route: local state, starting closed.
    DisclosureState local;
    local.setMemory(&memory);
    local.setRoute("project/1");
    EXPECT_FALSE(local.remembered());
    local.toggle();
    EXPECT_TRUE(local.expanded());
    EXPECT_EQ(memory.panels.size(), 1);
    DisclosureState noRoute;
    noRoute.setMemory(&memory);
    noRoute.setStateKey("project-defaults");
    EXPECT_FALSE(noRoute.remembered());
    EXPECT_FALSE(noRoute.expanded());
}

// A page memory without panelsChanged is read but not watched.
TEST(Disclosure, MemoryWithoutChangeSignalIsNotWatched)
{
    QObject bare;
    DisclosureState state;
    state.setMemory(&bare);
    EXPECT_EQ(state.memory(), &bare);
}

// Signals of classes the C++ cannot name are found by signature; a wrong name stops the program.
TEST(NamedSignals, ConnectsBySignatureAndStopsOnAMissingName)
{
    using halvo::design::connectNamed;
    FakePageMemory memory;
    DisclosureState state;
    ASSERT_TRUE(connectNamed(&memory, "panelsChanged()", &state, "expandedChanged()"));
    QSignalSpy heard(&state, &DisclosureState::expandedChanged);
    memory.setPanel("project/1", "key", true);
    EXPECT_EQ(heard.size(), 1);
    EXPECT_FALSE(halvo::design::signalNamed(&state, "panelsChanged()").isValid());

    EXPECT_DEATH(connectNamed(&memory, "panelChanged()", &state, "expandedChanged()"),
                 "FakePageMemory has no signal panelChanged");
    EXPECT_DEATH(connectNamed(&memory, "panelsChanged()", &state, "toggled()"),
                 "DisclosureState has no method toggled");
}

TEST(ValueMenu, SelectedTitleAndCurrentItems)
{
    const QVariantList options{QVariantMap{{"value", 1}, {"title", "One"}}, QVariantMap{{"value", 2}, {"title", "Two"}},
                               QVariantMap{{"value", 2}, {"title", "Deux"}}};
    EXPECT_EQ(ValueMenuRules::selectedTitle("Section / 页面", 2, options), QStringLiteral("Two")); // first match
    EXPECT_EQ(ValueMenuRules::selectedTitle("Section / 页面", 7, options), QStringLiteral("Section / 页面"));
    EXPECT_EQ(ValueMenuRules::selectedTitle("Section / 页面", 1, {}), QStringLiteral("Section / 页面"));
    EXPECT_TRUE(ValueMenuRules::isCurrent(2, options[1]));
    EXPECT_TRUE(ValueMenuRules::isCurrent(2, options[2])); // equal values: both checked
    EXPECT_FALSE(ValueMenuRules::isCurrent(7, options[0]));
    EXPECT_TRUE(ValueMenuRules::isCurrent(QVariant(2.0), options[1])); // numbers from QML compare by value
    EXPECT_EQ(ValueMenuRules::selectedTitle("t", "b", {QVariantList{"a", "A"}, QVariantList{"b", "B"}}), QStringLiteral("B"));
}

TEST(ParagraphEditor, SelectionIsClampedToTheNewLength)
{
    struct Row {
        int location, length, newLength, expectedLocation, expectedLength;
    };
    const Row rows[] = {
        {3, 2, 10, 3, 2},   // inside: unchanged
        {120, 0, 2, 2, 0},  // caret past the end goes to the end
        {1, 5, 2, 1, 1},    // selection cut at the end
        {5, 5, 0, 0, 0},    // everything removed
        {2, 0, 2, 2, 0},    // exactly at the end
    };
    for (const Row &r : rows)
        EXPECT_EQ(clampRange(r.location, r.length, r.newLength), std::make_pair(r.expectedLocation, r.expectedLength))
            << r.location << "+" << r.length << " in " << r.newLength;
}

#include "EditorRulesTest.moc"
