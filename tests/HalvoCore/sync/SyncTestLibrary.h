#pragma once

// Libraries and random edits for the sync tests.

#include "model/Records.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace halvo::synctest {

inline Uuid seededID(std::mt19937_64 &random)
{
    std::uint8_t bytes[16];
    for (auto &byte : bytes)
        byte = std::uint8_t(random());
    bytes[6] = std::uint8_t((bytes[6] & 0x0f) | 0x40);
    bytes[8] = std::uint8_t((bytes[8] & 0x3f) | 0x80);
    return Uuid::fromBytes(bytes);
}

inline HalvoTake take(std::mt19937_64 &random, std::int64_t number)
{
    HalvoTake t;
    t.id = seededID(random);
    t.number = number;
    t.notes = "take " + std::to_string(number);
    t.createdAt = Date{700000000.0 + double(number)};
    if (number % 2 == 0) {
        t.cameraNumber = number;
        t.parameters.set("iso", "800");
        t.result = TakeResult::good;
        t.stars = 2;
    }
    return t;
}

inline Shot shot(std::mt19937_64 &random, int index, int takes)
{
    Shot s;
    s.id = seededID(random);
    s.code = std::to_string(index + 1);
    s.title = "镜头 " + std::to_string(index) + " wide";
    s.durationMinutes = 30 + index;
    if (index % 3 == 0) {
        s.imageKey = std::string(64, 'a');
        s.strokes.push_back(Stroke{seededID(random), {{0.25, 0.5}, {0.75, 1.0}}});
        s.actionRecords = std::vector<ShotAction>{{seededID(random), "walks in"}};
        s.scheduledAt = Date{720000000.5};
        s.priorityValue = ShotPriority::must;
    } else if (index % 3 == 1) {
        s.actionRecords = std::vector<ShotAction>{};
        s.shootingOrder = index;
    }
    for (int i = 0; i < takes; ++i)
        s.takes.push_back(take(random, i + 1));
    return s;
}

// A project with every optional state: absent lists, empty lists, filled lists.
inline Project project(std::mt19937_64 &random, const std::string &title, int variant)
{
    Project p;
    p.id = seededID(random);
    p.title = title;
    p.director = "导演";
    p.createdAt = Date{690000000.25};
    p.defaults.set("lens", "35mm");
    for (int a = 0; a < 2; ++a) {
        Act act;
        act.id = seededID(random);
        act.title = "Act " + std::to_string(a + 1);
        for (int i = 0; i < 3; ++i)
            act.shots.push_back(shot(random, i + 3 * a, i));
        p.acts.push_back(act);
    }
    if (variant % 2 == 0) {
        HalvoMember member;
        member.id = seededID(random);
        member.name = "Lin";
        member.role = HalvoRole::custom;
        member.customRole = "Gaffer";
        member.phoneNumber = "123";
        p.halvoMembers = std::vector<HalvoMember>{member};
        p.castMembers = std::vector<CastMember>{};
        p.directorEmailAddress = "d@example.org";
        p.scriptDocument = ProjectScript{"Script", "INT. ROOM", std::nullopt, {}};
    } else {
        CastMember cast;
        cast.id = seededID(random);
        cast.character = "A";
        cast.actor = "B";
        p.castMembers = std::vector<CastMember>{cast};
        p.relatedFileRecords = std::vector<RelatedFile>{};
        p.conflictKey = "k";
    }
    CallSheet sheet;
    sheet.id = seededID(random);
    sheet.date = Date{730000000.0};
    sheet.timeZoneID = "Asia/Shanghai";
    sheet.fields["location"] = "Studio 3";
    CallSheetPerson person;
    person.id = seededID(random);
    person.name = "Wang";
    person.callTime = "07:00";
    person.syncedContact = PersonContact{"1", "", ""};
    sheet.people.push_back(person);
    if (variant % 2 == 0)
        p.callSheetRecords = std::vector<CallSheet>{sheet};
    RelatedFile file;
    file.id = seededID(random);
    file.kind = RelatedFileKind::link;
    file.name = "Ref";
    file.location = "https://example.org";
    if (variant % 2 == 0)
        p.relatedFileRecords = std::vector<RelatedFile>{file};
    return p;
}

inline Library sampleLibrary(std::uint64_t seed = 1, int projects = 2)
{
    std::mt19937_64 random(seed);
    Library library;
    for (int i = 0; i < projects; ++i) {
        library.projects.push_back(project(random, "Project " + std::to_string(i), i));
        library.projects.back().createdAt.seconds += i; // listed in the order they were made
    }
    return library;
}

// Random edits of one project: field edits, inserts, moves, deletions and undone deletions.
class Editor {
public:
    explicit Editor(std::uint64_t seed) : m_random(seed) {}

    std::mt19937_64 &random() { return m_random; }

    void edit(Library &library)
    {
        if (!library.projects.empty())
            edit(library.projects.front());
    }

    void edit(Project &p)
    {
        switch (pick(10)) {
        case 0:
            p.notes = word();
            break;
        case 1:
            if (Act *a = anyAct(p))
                a->title = word();
            break;
        case 2:
            if (Shot *s = anyShot(p))
                s->title = word();
            break;
        case 3:
            if (HalvoTake *t = anyTake(p))
                t->notes = word();
            break;
        case 4: { // insert a shot or a take
            if (Shot *s = anyShot(p); s && pick(2) == 0) {
                s->takes.insert(s->takes.begin() + pick(int(s->takes.size()) + 1),
                                take(m_random, std::int64_t(s->takes.size()) + 1));
            } else if (Act *a = anyAct(p)) {
                a->shots.insert(a->shots.begin() + pick(int(a->shots.size()) + 1),
                                shot(m_random, pick(100), pick(3)));
            }
            break;
        }
        case 5: { // move a shot inside its act
            Act *a = anyAct(p);
            if (a && a->shots.size() > 1) {
                const int from = pick(int(a->shots.size()));
                const int to = pick(int(a->shots.size()));
                std::swap(a->shots[std::size_t(from)], a->shots[std::size_t(to)]);
            }
            break;
        }
        case 6: { // delete a take or a shot, remembered for an undo
            Act *a = anyAct(p);
            if (!a || a->shots.empty())
                break;
            const std::size_t index = std::size_t(pick(int(a->shots.size())));
            Shot &s = a->shots[index];
            if (!s.takes.empty() && pick(2) == 0) {
                const std::size_t t = std::size_t(pick(int(s.takes.size())));
                m_removedTakes.push_back({s.id, s.takes[t]});
                s.takes.erase(s.takes.begin() + std::ptrdiff_t(t));
            } else {
                m_removedShots.push_back({a->id, s});
                a->shots.erase(a->shots.begin() + std::ptrdiff_t(index));
            }
            break;
        }
        case 7: { // undo a deletion
            if (!m_removedShots.empty() && pick(2) == 0) {
                auto [actID, s] = m_removedShots.back();
                m_removedShots.pop_back();
                for (Act &a : p.acts)
                    if (a.id == actID && !containsShot(p, s.id))
                        a.shots.push_back(s);
            } else if (!m_removedTakes.empty()) {
                auto [shotID, t] = m_removedTakes.back();
                m_removedTakes.pop_back();
                for (Act &a : p.acts)
                    for (Shot &s : a.shots)
                        if (s.id == shotID && !containsTake(p, t.id))
                            s.takes.push_back(t);
            }
            break;
        }
        case 8:
            if (p.callSheetRecords && !p.callSheetRecords->empty())
                p.callSheetRecords->front().fields[word()] = word();
            else
                p.director = word();
            break;
        case 9:
            if (Shot *s = anyShot(p))
                s->durationMinutes = 1 + pick(600);
            break;
        }
    }

private:
    int pick(int n) { return n <= 0 ? 0 : int(m_random() % std::uint64_t(n)); }
    std::string word() { return "w" + std::to_string(m_random() % 1000); }

    Act *anyAct(Project &p) { return p.acts.empty() ? nullptr : &p.acts[std::size_t(pick(int(p.acts.size())))]; }
    Shot *anyShot(Project &p)
    {
        Act *a = anyAct(p);
        return a && !a->shots.empty() ? &a->shots[std::size_t(pick(int(a->shots.size())))] : nullptr;
    }
    HalvoTake *anyTake(Project &p)
    {
        Shot *s = anyShot(p);
        return s && !s->takes.empty() ? &s->takes[std::size_t(pick(int(s->takes.size())))] : nullptr;
    }
    static bool containsShot(const Project &p, const Uuid &id)
    {
        for (const Act &a : p.acts)
            for (const Shot &s : a.shots)
                if (s.id == id)
                    return true;
        return false;
    }
    static bool containsTake(const Project &p, const Uuid &id)
    {
        for (const Act &a : p.acts)
            for (const Shot &s : a.shots)
                for (const HalvoTake &t : s.takes)
                    if (t.id == id)
                        return true;
        return false;
    }

    std::mt19937_64 m_random;
    std::vector<std::pair<Uuid, Shot>> m_removedShots;
    std::vector<std::pair<Uuid, HalvoTake>> m_removedTakes;
};

} // namespace halvo::synctest
