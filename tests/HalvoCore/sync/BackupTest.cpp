#include "RulesFixtures.h"

#include "sync/Backup.h"
#include "sync/Merge.h"
#include "sync/SyncDatabase.h"
#include "sync/SyncGraph.h"

#include "model/HalvoError.h"
#include "model/Json.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace halvo;
using halvo::test::fixedID;

namespace {

MediaMap sampleMedia()
{
    return {{Codec::hash(test::imageBytes()), test::imageBytes()},
            {Codec::hash(test::scriptBytes()), test::scriptBytes()}};
}

SyncOperation takeNotes(int n, std::vector<Uuid> parents, std::string notes)
{
    SyncOperation op;
    op.id = fixedID(9000 + n);
    op.deviceID = fixedID(8000);
    op.recordID = fixedID(112);
    op.projectID = fixedID(100);
    op.parentID = fixedID(111);
    op.kind = "take";
    op.path = "/notes";
    op.parents = std::move(parents);
    op.value = std::move(notes);
    return op;
}

SyncOperation imageKeyOp(SyncValue value)
{
    SyncOperation op;
    op.id = fixedID(9100);
    op.deviceID = fixedID(8000);
    op.recordID = fixedID(111);
    op.projectID = fixedID(100);
    op.parentID = fixedID(110);
    op.kind = "shot";
    op.path = "/imageKey";
    op.value = std::move(value);
    return op;
}

SyncFullBackup sampleFull()
{
    Library draft = test::sampleLibrary();
    draft.projects[0].title = "draft title";
    SyncHistory history{fixedID(7000), {takeNotes(1, {}, "a"), takeNotes(2, {fixedID(9001)}, "b"),
                                        imageKeyOp(Codec::hash(test::imageBytes()))}};
    const std::string archive = "{\"old\":\"library.json\"}";
    return SyncFullBackup::make(test::sampleLibrary(), sampleMedia(), {history},
                                {{Codec::hash(archive), archive}},
                                {SyncRecovery{fixedID(7100), draft, "permission-draft", Date{7.25e8}}},
                                std::vector<Uuid>{fixedID(300), fixedID(100), fixedID(300)});
}

std::optional<HalvoError::Case> v1Error(std::string_view bytes)
{
    try {
        HalvoBackup::decode(bytes);
        return std::nullopt;
    } catch (const HalvoError &e) {
        return e.errorCase();
    }
}

std::optional<HalvoError::Case> v2Error(std::string_view bytes)
{
    try {
        SyncFullBackup::decode(bytes);
        return std::nullopt;
    } catch (const HalvoError &e) {
        return e.errorCase();
    }
}

// Encodes a backup, changes its JSON tree and writes it again.
std::string edited(const std::string &encoded, const std::function<void(JsonValue &)> &change)
{
    JsonValue tree = parseJson(encoded);
    change(tree);
    return encodeJson(tree);
}

} // namespace

TEST(Backup, CompatibleRoundTrip)
{
    const HalvoBackup backup = HalvoBackup::make(test::sampleLibrary(), sampleMedia());
    EXPECT_EQ(backup.checksums.size(), 2u);
    const std::string bytes = backup.encode();
    EXPECT_EQ(bytes, backup.encode());
    EXPECT_EQ(bytes.rfind("{\"checksums\":{", 0), 0u);
    EXPECT_NE(bytes.find("\"format\":\"ZurireHalvoBackup\",\"library\":{"), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 12), "\"version\":1}");
    const HalvoBackup decoded = HalvoBackup::decode(bytes);
    EXPECT_EQ(decoded, backup);
    EXPECT_EQ(decoded.library, test::sampleLibrary()); // absent vs empty lists kept

    const HalvoBackup empty = HalvoBackup::make(Library(), {});
    EXPECT_EQ(empty.encode(), "{\"checksums\":{},\"format\":\"ZurireHalvoBackup\",\"library\":"
                              + Codec::encode(Library()) + ",\"media\":{},\"version\":1}");
    EXPECT_EQ(HalvoBackup::decode(empty.encode()), empty);
}

TEST(Backup, FullRoundTrip)
{
    const SyncFullBackup backup = sampleFull();
    ASSERT_TRUE(backup.sharedProjects);
    EXPECT_EQ(*backup.sharedProjects, (std::vector<Uuid>{fixedID(100), fixedID(300)}));
    const std::string bytes = backup.encode();
    const SyncFullBackup decoded = SyncFullBackup::decode(bytes);
    EXPECT_EQ(decoded, backup);
    EXPECT_EQ(decoded.histories.at(0).operations.size(), 3u);
    EXPECT_EQ(decoded.recoverySnapshots.at(0).library.projects[0].title, "draft title");
    EXPECT_EQ(decoded.encode(), bytes);

    SyncFullBackup plain = SyncFullBackup::make(Library(), {}, {}, {}, {}, std::nullopt);
    const std::string plainBytes = plain.encode();
    EXPECT_EQ(plainBytes.find("sharedProjects"), std::string::npos);
    EXPECT_EQ(SyncFullBackup::decode(plainBytes), plain);
    // Archives and snapshots may be absent.
    const std::string minimal = edited(plainBytes, [](JsonValue &t) {
        t.erase("originalArchives");
        t.erase("recoverySnapshots");
    });
    EXPECT_EQ(SyncFullBackup::decode(minimal), plain);

    // Each reader takes only its own version.
    EXPECT_EQ(v1Error(bytes), HalvoError::Case::invalidBackup);
    EXPECT_EQ(v2Error(HalvoBackup::make(Library(), {}).encode()), HalvoError::Case::invalidBackup);
}

TEST(Backup, BrokenBackups)
{
    using C = HalvoError::Case;
    const std::string v1 = HalvoBackup::make(test::sampleLibrary(), sampleMedia()).encode();
    const std::string v2 = sampleFull().encode();
    const std::string image = Codec::hash(test::imageBytes());
    const std::string bad = "../../../etc/passwd";
    const std::string otherBytes = Codec::base64Encode("other bytes");

    struct Row {
        const char *name;
        std::string bytes;
        C want;
    };
    auto both = [&](const std::function<void(JsonValue &)> &change) {
        return std::pair{edited(v1, change), edited(v2, change)};
    };
    std::vector<std::pair<const char *, std::pair<std::string, std::string>>> shared = {
        {"wrong format", both([](JsonValue &t) { t["format"] = "ZurireHalvo"; })},
        {"version as text", both([](JsonValue &t) { t["version"] = "1"; })},
        {"version 3", both([](JsonValue &t) { t["version"] = 3; })},
        {"no format", both([](JsonValue &t) { t.erase("format"); })},
        {"no library", both([](JsonValue &t) { t.erase("library"); })},
        {"no checksums", both([](JsonValue &t) { t.erase("checksums"); })},
        {"library of another format", both([](JsonValue &t) { t["library"]["format"] = "doc"; })},
        {"library of wrong shape", both([](JsonValue &t) { t["library"]["projects"] = 5; })},
        {"media key with ../", both([&](JsonValue &t) { t["media"][bad] = otherBytes; })},
        {"checksum key with ../", both([&](JsonValue &t) { t["checksums"][bad] = image; })},
        {"checksum not hex", both([&](JsonValue &t) { t["checksums"][image] = "xyz"; })},
        {"upper-case media key", both([&](JsonValue &t) {
             std::string upper = image;
             for (auto &c : upper)
                 c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
             t["media"][upper] = otherBytes;
         })},
        {"media not base64", both([&](JsonValue &t) { t["media"][image] = "!!!"; })},
        {"library image key with ../", both([&](JsonValue &t) {
             t["library"]["projects"][0]["acts"][0]["shots"][0]["imageKey"] = "../" + image;
         })},
    };
    std::vector<Row> rows;
    for (const auto &[name, pair] : shared) {
        rows.push_back({name, pair.first, C::invalidBackup});
        rows.push_back({name, pair.second, C::invalidBackup});
    }
    const std::vector<std::pair<const char *, std::pair<std::string, std::string>>> missing = {
        {"checksum mismatch", both([&](JsonValue &t) {
             t["checksums"][image] = Codec::hash(test::scriptBytes());
         })},
        {"media bytes changed", both([&](JsonValue &t) { t["media"][image] = otherBytes; })},
        {"referenced media absent", both([&](JsonValue &t) {
             t["media"].erase(image);
             t["checksums"].erase(image);
         })},
        {"media without checksum", both([&](JsonValue &t) { t["checksums"].erase(image); })},
    };
    for (const auto &[name, pair] : missing) {
        rows.push_back({name, pair.first, C::missingMedia});
        rows.push_back({name, pair.second, C::missingMedia});
    }
    const std::string archiveKey = sampleFull().originalArchives.begin()->first;
    rows.push_back({"not JSON", "ZurireHalvoBackup", C::invalidBackup});
    rows.push_back({"empty", "", C::invalidBackup});
    rows.push_back({"array", "[]", C::invalidBackup});
    rows.push_back({"truncated v1", v1.substr(0, v1.size() / 2), C::invalidBackup});
    rows.push_back({"duplicate key", "{\"version\":1," + v1.substr(1), C::invalidBackup});
    rows.push_back({"v2 without histories",
                    edited(v2, [](JsonValue &t) { t.erase("histories"); }), C::invalidBackup});
    rows.push_back({"v2 operation with unknown key", edited(v2, [](JsonValue &t) {
                        t["histories"][0]["operations"][0]["when"] = 1;
                    }),
                    C::invalidBackup});
    rows.push_back({"v2 operation without value", edited(v2, [](JsonValue &t) {
                        t["histories"][0]["operations"][0].erase("value");
                    }),
                    C::invalidBackup});
    rows.push_back({"v2 operation image key with ../", edited(v2, [&](JsonValue &t) {
                        t["histories"][0]["operations"][2]["value"] = "../" + image.substr(3);
                    }),
                    C::invalidBackup});
    rows.push_back({"v2 account not a UUID",
                    edited(v2, [](JsonValue &t) { t["histories"][0]["accountID"] = "me"; }),
                    C::invalidBackup});
    rows.push_back({"v2 archive key with ../", edited(v2, [&](JsonValue &t) {
                        t["originalArchives"]["../" + archiveKey] = otherBytes;
                    }),
                    C::invalidBackup});
    rows.push_back({"v2 archive bytes changed", edited(v2, [&](JsonValue &t) {
                        t["originalArchives"][archiveKey] = otherBytes;
                    }),
                    C::missingMedia});
    rows.push_back({"v2 snapshot id not a UUID", edited(v2, [](JsonValue &t) {
                        t["recoverySnapshots"][0]["id"] = 12;
                    }),
                    C::invalidBackup});
    rows.push_back({"v2 snapshot library broken", edited(v2, [](JsonValue &t) {
                        t["recoverySnapshots"][0]["library"] = JsonValue::array();
                    }),
                    C::invalidBackup});
    rows.push_back({"v2 shared project not a UUID",
                    edited(v2, [](JsonValue &t) { t["sharedProjects"][0] = "x"; }),
                    C::invalidBackup});

    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const bool isV2 = row.bytes.find("\"histories\"") != std::string::npos
            || std::string_view(row.name).rfind("v2", 0) == 0;
        const auto got = isV2 ? v2Error(row.bytes) : v1Error(row.bytes);
        ASSERT_TRUE(got.has_value()) << "accepted";
        EXPECT_EQ(*got, row.want);
    }
}

TEST(Backup, SizeAndMediaLimits)
{
    std::string huge(Backup::maxBytes + 1, ' ');
    EXPECT_EQ(v1Error(huge), HalvoError::Case::tooLarge);
    EXPECT_EQ(v2Error(huge), HalvoError::Case::tooLarge);
    EXPECT_THROW(Backup::checkSize(huge), HalvoError);
    huge.resize(Backup::maxBytes);
    EXPECT_NO_THROW(Backup::checkSize(huge));
    // Exactly at the limit the size is accepted and the content judged.
    EXPECT_EQ(v1Error(huge), HalvoError::Case::invalidBackup);
    huge.clear();
    huge.shrink_to_fit();

    EXPECT_NO_THROW(Backup::checkMedia(sampleMedia()));
    EXPECT_NO_THROW(Backup::checkMedia({}));
    const std::string big(Backup::maxMediaBytes / 2 + 1, 'x');
    std::string big2 = big;
    big2.back() = 'y';
    try {
        Backup::checkMedia({{Codec::hash(big), big}, {Codec::hash(big2), big2}});
        ADD_FAILURE() << "media over the limit accepted";
    } catch (const HalvoError &e) {
        EXPECT_EQ(e.errorCase(), HalvoError::Case::missingMedia);
    }
    for (const MediaMap &media : {MediaMap{{"../" + Codec::hash("a").substr(3), "a"}},
                                  MediaMap{{Codec::hash("a"), "b"}}}) {
        try {
            Backup::checkMedia(media);
            ADD_FAILURE() << "bad media accepted";
        } catch (const HalvoError &e) {
            EXPECT_EQ(e.errorCase(), HalvoError::Case::missingMedia);
        }
    }
}

// Random byte edits of valid backups: every result is a HalvoError or a valid backup.
TEST(Backup, MutationFuzz)
{
    const std::vector<std::string> seeds = {
        HalvoBackup::make(test::sampleLibrary(), sampleMedia()).encode(), sampleFull().encode()};
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    const char interesting[] = {'"', '{', '}', '[', ']', ',', ':', '\\', '0', '.', '/', 'e', '\0',
                                '\xff', '\xc3'};
    int accepted = 0;
    for (int round = 0; round < 10000; ++round) {
        std::string bytes = seeds[round % seeds.size()];
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int k = 0; k < edits && !bytes.empty(); ++k) {
            const std::size_t at = random() % bytes.size();
            switch (random() % 4) {
            case 0: bytes[at] = interesting[random() % sizeof interesting]; break;
            case 1: bytes[at] = static_cast<char>(random() % 256); break;
            case 2: bytes.erase(at, 1 + random() % 8); break;
            default: bytes.insert(at, 1, interesting[random() % sizeof interesting]); break;
            }
        }
        try {
            if (round % 2)
                SyncFullBackup::decode(bytes);
            else
                HalvoBackup::decode(bytes);
            ++accepted;
        } catch (const HalvoError &) {
        } catch (const std::exception &e) {
            FAIL() << "round " << round << ": " << e.what();
        }
    }
    EXPECT_LT(accepted, 10000);
}

// A full backup of a real store carries its logs, originals and snapshots; merging it twice into
// a fresh store gives the same library and the same logs.
TEST(Backup, FullBackupOfAStoreRestoresTwice)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string account = "0a1b2c3d-0000-4000-8000-00000000abcd";
    const Library base = test::sampleLibrary();
    Library edited = base;
    edited.projects[0].acts[0].shots[0].takes[0].notes = "edited after binding";

    SyncDatabase source(dir.filePath("source"));
    source.commitLocal(Library(), base);
    source.enable(account, {fixedID(100), fixedID(200)});
    source.commitLocal(base, edited);
    source.retainDraft(base, "permission-draft", std::string("old library bytes"));
    const Library library = source.read();
    ASSERT_EQ(library, edited);

    const SyncFullBackup full =
        SyncFullBackup::make(library, sampleMedia(), source.histories(), source.originalArchives(),
                             source.recoverySnapshots(), std::vector<Uuid>{fixedID(100)});
    ASSERT_FALSE(full.histories.empty());
    ASSERT_FALSE(full.originalArchives.empty());
    ASSERT_EQ(full.recoverySnapshots.size(), source.recoverySnapshots().size());
    const SyncFullBackup decoded = SyncFullBackup::decode(full.encode());
    EXPECT_EQ(decoded, full);

    SyncDatabase target(dir.filePath("target"));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const Library stored = target.read();
        Library merged = stored;
        Merge::apply(decoded.library, merged);
        target.commitLocal(stored, merged, std::nullopt, decoded.histories,
                           decoded.originalArchives, decoded.recoverySnapshots);
        EXPECT_EQ(target.read(), library);
        EXPECT_EQ(target.histories(), source.histories());
        EXPECT_EQ(target.originalArchives(), source.originalArchives());
        EXPECT_EQ(target.recoverySnapshots(), source.recoverySnapshots());
    }
}
