// Libraries large enough that their projects are coded on several threads: the bytes, the
// values and the first error must be those of coding the projects one after the other.

#include "model/Codec.h"
#include "model/CodecParallel.h"
#include "model/CodecRead.h"
#include "model/CodecSplit.h"
#include "model/HalvoError.h"
#include "model/JsonDom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace halvo;

namespace {

Uuid id(const std::string &text)
{
    return Codec::stableID("codec-large-" + text);
}

// Projects of different sizes; project p's first shot lasts 100 + p minutes and its first take
// carries the note "first take of p", so that one project can be changed in the JSON text.
Library largeLibrary()
{
    Library library;
    const int shotsPerProject[] = {260, 40, 330, 120, 250};
    for (int p = 0; p < 5; ++p) {
        Project project;
        project.id = id("p" + std::to_string(p));
        project.title = "项目 " + std::to_string(p);
        project.createdAt = Date{700000000.25 + p};
        Act act;
        act.id = id("a" + std::to_string(p));
        act.title = "第一幕";
        for (int s = 0; s < shotsPerProject[p]; ++s) {
            const std::string key = std::to_string(p) + "-" + std::to_string(s);
            Shot shot;
            shot.id = id("s" + key);
            shot.code = std::to_string(s + 1);
            shot.durationMinutes = s == 0 ? 100 + p : 5;
            shot.description = "镜头 " + key + " " + std::string(120, 'n');
            for (int t = 0; t < 5; ++t) {
                HalvoTake take;
                take.id = id("t" + key + "-" + std::to_string(t));
                take.number = t + 1;
                take.createdAt = Date{710000000.5 + t};
                take.notes = s == 0 && t == 0 ? "first take of " + std::to_string(p)
                                              : "take " + key + " " + std::string(150, 't');
                shot.takes.push_back(take);
            }
            act.shots.push_back(shot);
        }
        project.acts.push_back(act);
        CallSheet sheet;
        sheet.id = id("c" + std::to_string(p));
        sheet.timeZoneID = "Asia/Shanghai";
        for (int n = 0; n < 30; ++n) {
            CallSheetPerson person;
            person.id = id("cp" + std::to_string(p) + "-" + std::to_string(n));
            person.name = "王" + std::to_string(n);
            sheet.people.push_back(person);
        }
        project.callSheetRecords = std::vector<CallSheet>{sheet};
        library.projects.push_back(project);
    }
    return library;
}

// The library written by the one-thread writer.
std::string writtenInOrder(const Library &library)
{
    std::string out;
    JsonWriter w(out);
    Codec::write(w, library);
    return out;
}

std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The error of decoding the text, the same whether the decoder may free the text or not.
std::string decodingError(const std::string &json)
{
    const auto errorOf = [](const std::function<void()> &decode) -> std::string {
        try {
            decode();
        } catch (const DecodingError &e) {
            return e.what();
        }
        return "no error";
    };
    const std::string error = errorOf([&] { Codec::decode<Library>(json); });
    EXPECT_EQ(errorOf([&] { Codec::decodeLibrary(json); }), error) << "with the text given away";
    return error;
}

// The message of the one-thread reader for the same text.
std::string decodingErrorInOrder(const std::string &json)
{
    try {
        const jsondom::Document document(json);
        Library library;
        Codec::read(document.root(), library);
    } catch (const DecodingError &e) {
        const std::string inner = e.what();
        return "Library" + std::string(inner[0] == ':' || inner[0] == '[' ? "" : ".") + inner;
    }
    return "no error";
}

std::string encodingError(const Library &library)
{
    try {
        Codec::encode(library);
    } catch (const EncodingError &e) {
        return e.what();
    }
    return "no error";
}

class CodecLarge : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        library = new Library(largeLibrary());
        json = new std::string(writtenInOrder(*library));
    }
    static void TearDownTestSuite()
    {
        delete library;
        delete json;
    }
    static inline Library *library = nullptr;
    static inline std::string *json = nullptr;
};

TEST_F(CodecLarge, FixtureIsLargeEnoughToBeCodedOnSeveralThreads)
{
    EXPECT_GE(Codec::parallel::records(*library), Codec::parallel::minimumRecords);
    EXPECT_GE(json->size(), Codec::parallel::minimumBytes);
}

TEST_F(CodecLarge, EncodingGivesTheBytesOfTheOneThreadWriter)
{
    for (int run = 0; run < 3; ++run)
        EXPECT_EQ(Codec::encode(*library), *json);
    Library reordered = *library;
    std::swap(reordered.projects[0], reordered.projects[4]);
    EXPECT_EQ(Codec::encode(reordered), writtenInOrder(reordered));
}

TEST_F(CodecLarge, DecodingRoundTripsInProjectOrder)
{
    const Library decoded = Codec::decode<Library>(*json);
    EXPECT_TRUE(decoded == *library);
    EXPECT_TRUE(Codec::decodeLibrary(*json) == *library);
    ASSERT_EQ(decoded.projects.size(), 5u);
    for (std::size_t p = 0; p < 5; ++p)
        EXPECT_EQ(decoded.projects[p].id, library->projects[p].id);
    EXPECT_EQ(Codec::encode(decoded), *json);
}

// Several broken projects report the first one, as reading them in order would; an error
// before or after the project list keeps its place too.
TEST_F(CodecLarge, DecodingReportsTheFirstErrorInDocumentOrder)
{
    const auto duration = [](int p) { return "\"durationMinutes\":" + std::to_string(100 + p); };
    const auto note = [](int p) { return "\"notes\":\"first take of " + std::to_string(p) + "\""; };
    struct Case {
        const char *name;
        std::function<std::string(std::string)> damage;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"one project",
         [&](std::string t) { return replaced(t, duration(3), "\"durationMinutes\":\"x\""); },
         "Library.projects[3].acts[0].shots[0].durationMinutes: expected an integer"},
        {"the last project",
         [&](std::string t) { return replaced(t, note(4), "\"notes\":4"); },
         "Library.projects[4].acts[0].shots[0].takes[0].notes: expected text"},
        {"three projects",
         [&](std::string t) {
             t = replaced(t, duration(4), "\"durationMinutes\":true");
             t = replaced(t, note(1), "\"notes\":null");
             return replaced(t, duration(2), "\"durationMinutes\":1.5");
         },
         "Library.projects[1].acts[0].shots[0].takes[0].notes: expected text"},
        {"a duplicate key and a type",
         [&](std::string t) {
             t = replaced(t, duration(2), "\"durationMinutes\":\"x\"");
             return replaced(t, duration(0), duration(0) + "," + duration(0));
         },
         "Library.projects[0].acts[0].shots[0]: duplicate key \"durationMinutes\""},
        {"before the projects",
         [&](std::string t) {
             t = replaced(t, "{\"format\":\"ZurireHalvo\"", "{\"format\":7");
             return replaced(t, duration(0), "\"durationMinutes\":\"x\"");
         },
         "Library.format: expected text"},
        {"after the projects",
         [&](std::string t) {
             t = replaced(t, ",\"version\":1}", "}");
             return replaced(t, duration(2), "\"durationMinutes\":\"x\"");
         },
         "Library.projects[2].acts[0].shots[0].durationMinutes: expected an integer"},
        {"only after the projects",
         [&](std::string t) { return replaced(t, ",\"version\":1}", "}"); },
         "Library: missing key \"version\""},
        {"not a list",
         [&](std::string t) {
             t = replaced(t, "\"projects\":[", "\"projects\":{\"all\":[");
             return replaced(t, "],\"version\"", "]},\"version\"");
         },
         "Library.projects: expected an array"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = c.damage(*json);
        ASSERT_GE(text.size(), Codec::parallel::minimumBytes / 2);
        EXPECT_EQ(decodingError(text), c.message);
        EXPECT_EQ(decodingErrorInOrder(text), c.message);
    }
}

TEST_F(CodecLarge, EncodingReportsTheFirstErrorInDocumentOrder)
{
    const std::string invalid("\xff\xfe", 2);
    Library library = *this->library;
    library.projects[3].acts[0].shots[7].takes[2].createdAt = Date{std::nan("")};
    library.projects[1].acts[0].shots[9].description = invalid;
    EXPECT_EQ(encodingError(library), "text is not valid UTF-8");

    library = *this->library;
    library.projects[1].acts[0].shots[7].takes[2].createdAt = Date{INFINITY};
    library.projects[4].acts[0].shots[9].description = invalid;
    EXPECT_EQ(encodingError(library), "number is not finite");

    library = *this->library;
    library.format = invalid;
    library.projects[0].acts[0].shots[0].takes[0].createdAt = Date{INFINITY};
    EXPECT_EQ(encodingError(library), "text is not valid UTF-8");

    // A failed encoding leaves nothing behind that changes the next one.
    EXPECT_EQ(Codec::encode(*this->library), *json);
}

} // namespace

TEST_F(CodecLarge, ValidationOnSeveralThreadsRefusesWhatOneThreadWould)
{
    EXPECT_NO_THROW(library->validate());
    const std::vector<std::pair<const char *, std::function<void(Library &)>>> breaks = {
        {"an id used in two projects",
         [](Library &l) { l.projects[4].acts[0].shots[7].id = l.projects[0].acts[0].shots[3].id; }},
        {"a take taking its project's id", [](Library &l) { l.projects[2].acts[0].shots[0].takes[0].id = l.projects[2].id; }},
        {"two projects with one id", [](Library &l) { l.projects[3].id = l.projects[1].id; }},
        {"a bad value in the last project", [](Library &l) { l.projects[4].acts[0].shots[249].durationMinutes = 0; }},
        {"a bad value in the first project", [](Library &l) { l.projects[0].acts[0].shots[0].takes[0].stars = 6; }},
    };
    for (const auto &[name, change] : breaks) {
        SCOPED_TRACE(name);
        Library broken = *library;
        change(broken);
        try {
            broken.validate();
            ADD_FAILURE() << "accepted";
        } catch (const HalvoError &error) {
            EXPECT_EQ(error.errorCase(), HalvoError::Case::invalidBackup);
        }
    }
}

namespace {

std::string documentError(const std::string &json)
{
    try {
        const jsondom::Document document(json);
    } catch (const DecodingError &e) {
        return e.what();
    }
    return "no error";
}

} // namespace

// A large library's projects are cut out of the text and parsed on their own; where the cut
// text is not valid as a whole, the error is that of parsing it whole.
TEST_F(CodecLarge, TextBrokenOutsideTheProjectsGivesTheWholeDocumentsError)
{
    ASSERT_TRUE(Codec::split::projectSpans(*json));
    EXPECT_EQ(Codec::split::projectSpans(*json)->projects.size(), 5u);
    const auto firstNote = std::string("\"notes\":\"first take of 0\"");
    // A take's fields lie 9 levels down in the library, 7 in its project: this many more levels
    // are too deep for the whole document, not for the project on its own.
    const std::size_t deep = 1016;
    const std::vector<std::pair<const char *, std::string>> cases = {
        {"bytes after the library", *json + "x"},
        {"two commas between projects", replaced(*json, "},{\"acts\"", "},,{\"acts\"")},
        {"a project without its closing brace", replaced(*json, "},{\"acts\"", ",{\"acts\"")},
        {"too deep only in the whole document",
         replaced(*json, firstNote, firstNote + ",\"deep\":" + std::string(deep, '[') + std::string(deep, ']'))},
    };
    for (const auto &[name, text] : cases) {
        SCOPED_TRACE(name);
        const std::string whole = documentError(text);
        EXPECT_NE(whole, "no error");
        EXPECT_EQ(decodingError(text), whole);
    }
}

TEST(CodecSplit, FindsTheProjectsOfAPlainLibraryText)
{
    struct Case {
        const char *name;
        std::string text;
        std::vector<std::string> projects; // empty with no outline: not cut
        std::string outline;
    };
    const std::vector<Case> cases = {
        {"quotes, brackets and backslashes in strings",
         R"({"format":"f","projects":[{"t":"a\"]},{"},{"t":"\\","u":["\\\"{"]}],"version":1})",
         {R"({"t":"a\"]},{"})", R"({"t":"\\","u":["\\\"{"]})"},
         R"({"format":"f","projects":[],"version":1})"},
        {"blanks and nested lists", " {\n \"projects\" : [ {} ,\t[1,{\"a\":[]}] ] , \"v\":[{}] } ",
         {"{}", "[1,{\"a\":[]}]"}, " {\n \"projects\" : [] , \"v\":[{}] } "},
        {"no projects", R"({"projects":[]})", {}, R"({"projects":[]})"},
        {"not an object", R"([{"projects":[{}]}])", {}, ""},
        {"projects twice", R"({"projects":[{}],"projects":[{}]})", {}, ""},
        {"an escaped key", R"({"proj\u0065cts":[{}]})", {}, ""},
        {"projects not a list", R"({"projects":{"a":{}}})", {}, ""},
        {"a string that does not end", R"({"projects":[{"t":"a\"}]})", {}, ""},
        {"projects without a comma", R"({"projects":[{} {}]})", {}, ""},
        {"an unclosed list", R"({"projects":[{},{})", {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto spans = Codec::split::projectSpans(c.text);
        if (c.outline.empty()) {
            EXPECT_FALSE(spans);
            continue;
        }
        ASSERT_TRUE(spans);
        EXPECT_EQ(spans->outline, c.outline);
        std::vector<std::string> found;
        for (const Codec::split::Span &span : spans->projects)
            found.emplace_back(span.of(c.text));
        EXPECT_EQ(found, c.projects);
    }
}

// Escaped quotes and backslashes at every place in the runs of bytes the scan takes at a time.
TEST(CodecSplit, CutsWhereverEscapesFall)
{
    for (std::size_t shift = 0; shift < 140; ++shift) {
        SCOPED_TRACE(shift);
        const std::string first = "{\"t\":\"" + std::string(shift, 'x') + "\\\\\\\"]}{[\\\\\",\"u\":["
            + std::string(shift % 7, ' ') + "{}]}";
        const std::string second = "[\"" + std::string(200 - shift, 'y') + "\\\"\",{\"v\":\"]\\\\\"}]";
        const std::string text = "{\"projects\":[" + first + "," + second + "],\"version\":1}";
        const auto spans = Codec::split::projectSpans(text);
        ASSERT_TRUE(spans);
        std::vector<std::string> found;
        for (const Codec::split::Span &span : spans->projects)
            found.emplace_back(span.of(text));
        EXPECT_EQ(found, (std::vector<std::string>{first, second}));
        EXPECT_EQ(spans->outline, "{\"projects\":[],\"version\":1}");
    }
}
