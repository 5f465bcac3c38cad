#pragma once

#include "model/Codec.h"
#include "model/Records.h"

#include <string>

namespace halvo::test {

// Fixed ids so that failures read the same on every run.
inline Uuid fixedID(int n)
{
    std::string digits = std::to_string(n);
    return *Uuid::parse("5E000000-0000-4000-8000-" + std::string(12 - digits.size(), '0') + digits);
}

inline const std::string &imageBytes()
{
    static const std::string bytes = "\x89PNG storyboard frame";
    return bytes;
}

inline const std::string &scriptBytes()
{
    static const std::string bytes = "%PDF-1.4 script pages";
    return bytes;
}

// One project with two acts, shots with takes, staff, cast, a call sheet with people, a related
// file, a script with an original and a storyboard image. Ids are fixedID(100 + k) for the
// project's records; `base` shifts every id so two such projects can live in one library.
inline Project sampleProject(int base = 0)
{
    auto id = [base](int n) { return fixedID(base + n); };
    Project p;
    p.id = id(100);
    p.title = "夜行 Night Walk";
    p.director = "Lin";
    p.notes = "project notes";
    p.createdAt = Date{700000000.5};
    p.defaults.set("camera", "A");

    Act act1;
    act1.id = id(110);
    act1.title = "Act One";
    Shot shot1;
    shot1.id = id(111);
    shot1.code = "1";
    shot1.title = "Opening";
    shot1.imageKey = Codec::hash(imageBytes());
    shot1.strokes = {Stroke{id(119), {{0.1, 0.2}, {0.5, 0.75}}}};
    for (int t = 0; t < 3; ++t) {
        HalvoTake take;
        take.id = id(112 + t);
        take.number = t + 1;
        take.notes = "take " + std::to_string(t + 1);
        take.createdAt = Date{700000100.0 + t};
        shot1.takes.push_back(take);
    }
    Shot shot2;
    shot2.id = id(115);
    shot2.code = "2";
    shot2.title = "Street";
    act1.shots = {shot1, shot2};

    Act act2;
    act2.id = id(120);
    act2.title = "Act Two";

    p.acts = {act1, act2};

    HalvoMember dp;
    dp.id = id(130);
    dp.role = HalvoRole::cinematographer;
    dp.name = "Chen";
    dp.phoneNumber = "123";
    p.halvoMembers = std::vector<HalvoMember>{dp};

    CastMember lead;
    lead.id = id(131);
    lead.character = "Mei";
    lead.actor = "Zhou";
    p.castMembers = std::vector<CastMember>{lead};

    CallSheet sheet;
    sheet.id = id(140);
    sheet.date = Date{700100000.0};
    sheet.timeZoneID = "Asia/Shanghai";
    sheet.fields["location"] = "Harbour";
    sheet.fields[CallSheet::personKey(id(141), "pickup")] = "06:00";
    sheet.fields[CallSheet::shotKey(id(111), "note")] = "golden hour";
    CallSheetPerson person;
    person.id = id(141);
    person.sourceID = id(130);
    person.name = "Chen";
    person.role = "DP";
    sheet.people = {person};
    p.callSheetRecords = std::vector<CallSheet>{sheet};

    RelatedFile file;
    file.id = id(150);
    file.kind = RelatedFileKind::link;
    file.name = "Moodboard";
    file.location = "https://example.org/board";
    p.relatedFileRecords = std::vector<RelatedFile>{file};

    ProjectScript script;
    script.title = "Draft";
    script.text = "INT. HARBOUR - NIGHT";
    script.originals = {ScriptOriginal{Codec::hash(scriptBytes()), "draft.pdf", "pdf"}};
    p.scriptDocument = script;
    return p;
}

inline Library sampleLibrary()
{
    Library library;
    library.projects = {sampleProject()};
    Project second = Project();
    second.id = fixedID(200);
    second.title = "Second";
    second.createdAt = Date{700000001.0};
    // Four optional lists present and empty.
    second.halvoMembers = std::vector<HalvoMember>{};
    second.castMembers = std::vector<CastMember>{};
    second.callSheetRecords = std::vector<CallSheet>{};
    second.relatedFileRecords = std::vector<RelatedFile>{};
    library.projects.push_back(second);
    return library;
}

} // namespace halvo::test
