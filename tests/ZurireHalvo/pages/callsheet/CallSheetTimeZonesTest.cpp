#include "CallSheetTimeZones.h"

#include <gtest/gtest.h>

using halvo::pages::callsheet::CallSheetTimeZones;

TEST(CallSheetTimeZones, FilterAndOrder)
{
    CallSheetTimeZones zones;
    zones.setSelection("Europe/Paris");
    const QStringList all = CallSheetTimeZones::knownZones();
    ASSERT_GT(all.size(), 300);
    EXPECT_EQ(zones.count(), all.size()) << "a blank query lists every zone";
    EXPECT_EQ(zones.zones().front(), "Europe/Paris");
    EXPECT_TRUE(std::is_sorted(zones.zones().begin() + 1, zones.zones().end()));
    EXPECT_TRUE(zones.data(zones.index(0), CallSheetTimeZones::SelectedRole).toBool());

    struct Case { const char *query; bool english; const char *zone; bool found; };
    for (const Case &c : {Case{"new york", true, "America/New_York", true},
                          Case{"new_york", true, "America/New_York", false},
                          Case{"SHANGHAI", false, "Asia/Shanghai", true},
                          Case{" ", true, "America/New_York", true},
                          Case{"shanghai", false, "Asia/Tokyo", false}}) {
        zones.setEnglish(c.english);
        zones.setQuery(QString::fromUtf8(c.query));
        EXPECT_EQ(zones.zones().contains(c.zone), c.found) << c.query << " " << c.zone;
    }
    zones.setQuery("zzzz-nothing");
    EXPECT_EQ(zones.count(), 0);
}

TEST(CallSheetTimeZones, LocalizedNamesAreSearchedInTheInterfaceLanguage)
{
    CallSheetTimeZones zones;
    zones.setEnglish(false);
    const QString chinese = zones.name("Asia/Shanghai");
    ASSERT_FALSE(chinese.isEmpty());
    if (chinese == "Asia/Shanghai" || chinese.contains("Time"))
        GTEST_SKIP() << "this Qt gives no Chinese zone names: " << chinese.toStdString();
    zones.setQuery(chinese.left(2));
    EXPECT_TRUE(zones.zones().contains("Asia/Shanghai")) << chinese.toStdString();
    zones.setEnglish(true);
    EXPECT_FALSE(zones.zones().contains("Asia/Shanghai"));
    EXPECT_EQ(zones.name("Not/AZone"), "Not/AZone");
}
