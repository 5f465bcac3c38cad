// TextMap keeps what a std::map of texts keeps, in the same order, whatever the order of edits.

#include "model/TextMap.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace halvo;

namespace {

using Reference = std::map<std::string, std::string>;

std::vector<std::pair<std::string, std::string>> entries(const TextMap &map)
{
    return {map.begin(), map.end()};
}

std::vector<std::pair<std::string, std::string>> entries(const Reference &map)
{
    return {map.begin(), map.end()};
}

} // namespace

TEST(TextMap, EditsLeaveWhatAMapWouldInKeyOrder)
{
    struct Step {
        const char *name;
        std::function<void(TextMap &)> edit;
        std::function<void(Reference &)> reference;
    };
    const std::vector<Step> steps = {
        {"set out of order",
         [](TextMap &m) { m["iso"] = "800"; m["fps"] = "25"; m["aperture"] = "f/2"; m["zoom"] = ""; },
         [](Reference &m) { m["iso"] = "800"; m["fps"] = "25"; m["aperture"] = "f/2"; m["zoom"] = ""; }},
        {"emplace keeps a held value", [](TextMap &m) { m.emplace("fps", "50"); m.emplace("lens", "35"); },
         [](Reference &m) { m.emplace("fps", "50"); m.emplace("lens", "35"); }},
        {"insert_or_assign replaces", [](TextMap &m) { m.insert_or_assign("fps", "24"); },
         [](Reference &m) { m.insert_or_assign("fps", "24"); }},
        {"erase present and absent", [](TextMap &m) { m.erase("aperture"); m.erase("none"); m.erase("zoom"); },
         [](Reference &m) { m.erase("aperture"); m.erase("none"); m.erase("zoom"); }},
        {"keys that sort by bytes", [](TextMap &m) { m["Iso"] = "a"; m["i"] = "b"; m["iso2"] = "c"; m["光圈"] = "d"; },
         [](Reference &m) { m["Iso"] = "a"; m["i"] = "b"; m["iso2"] = "c"; m["光圈"] = "d"; }},
    };
    TextMap map;
    Reference reference;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.edit(map);
        step.reference(reference);
        EXPECT_EQ(entries(map), entries(reference));
        EXPECT_EQ(map.size(), reference.size());
        for (const auto &[key, value] : reference) {
            EXPECT_EQ(map.count(key), 1u);
            EXPECT_EQ(map.at(key), value);
        }
        EXPECT_EQ(map.count("none"), 0u);
        EXPECT_EQ(map.find("none"), map.end());
    }
    EXPECT_THROW(map.at("none"), std::out_of_range);
}

TEST(TextMap, BuiltFromPairsTheFirstOfEqualKeysStays)
{
    const TextMap built{{"b", "1"}, {"a", "2"}, {"b", "3"}};
    EXPECT_EQ(entries(built), entries(Reference{{"a", "2"}, {"b", "1"}}));
    EXPECT_EQ(TextMap(Reference{{"y", "1"}, {"x", "2"}}), (TextMap{{"x", "2"}, {"y", "1"}}));
    EXPECT_NE(built, (TextMap{{"a", "2"}, {"b", "3"}}));
}

TEST(TextMap, AppendingInOrderRefusesAKeyNotAfterTheLast)
{
    TextMap map;
    EXPECT_TRUE(map.appendInOrder("b", "1"));
    EXPECT_FALSE(map.appendInOrder("b", "2"));
    EXPECT_FALSE(map.appendInOrder("a", "3"));
    EXPECT_TRUE(map.appendInOrder("c", "4"));
    EXPECT_EQ(entries(map), entries(Reference{{"b", "1"}, {"c", "4"}}));
}
