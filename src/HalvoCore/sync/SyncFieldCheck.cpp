#include "sync/SyncFieldCheck.h"

#include "sync/SyncGraph.h"

#include "model/HalvoError.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace halvo::syncdb {

namespace {

// A valid record of each kind in a library of its own, made once, on which a value is tried.
class FieldCheck {
public:
    static const FieldCheck &instance()
    {
        static const FieldCheck check;
        return check;
    }

    bool fits(const SyncOperation &op) const
    {
        if (op.path.empty() || op.path.front() != '/')
            return true;
        const auto found = m_templates.find(op.kind);
        if (found == m_templates.end())
            return true;
        const Template &t = found->second;
        SyncGraph::RecordMap records = t.records;
        records.at(t.record).fields[op.path] = op.value;
        try {
            const Library library = SyncGraph::assemble(records, t.projects);
            if (SyncGraph::flatten(library).size() != records.size())
                return false; // the record no longer decodes
            library.validate();
        } catch (const DecodingError &) {
            return false;
        } catch (const HalvoError &) {
            return false;
        } catch (const std::exception &) {
            return false;
        }
        return true;
    }

private:
    struct Template {
        SyncGraph::RecordMap records;
        Uuid record;
        std::vector<Uuid> projects;
    };

    FieldCheck()
    {
        Project project = Project::make("project");
        Act act = Act::make("act");
        Shot shot = Shot::make("1", "shot", Parameters{});
        HalvoTake take;
        take.id = Uuid::random();
        CallSheet sheet = CallSheet::make(Date{0.0});
        sheet.timeZoneID = "UTC";
        const CallSheetPerson person = CallSheetPerson::make();
        RelatedFile related;
        related.id = Uuid::random();
        related.name = "file";

        add(SyncKind::library, Library(), SyncGraph::libraryRootID());
        add(SyncKind::project, withProject(project), project.id);
        const HalvoMember member = HalvoMember::make(HalvoRole::producer, "name");
        add(SyncKind::halvo, withProject(withList(project, &Project::halvoMembers, member)), member.id);
        const CastMember cast = CastMember::make("role", "actor");
        add(SyncKind::cast, withProject(withList(project, &Project::castMembers, cast)), cast.id);
        add(SyncKind::related, withProject(withList(project, &Project::relatedFileRecords, related)), related.id);
        Project withSheet = withList(project, &Project::callSheetRecords, sheet);
        add(SyncKind::sheet, withProject(withSheet), sheet.id);
        withSheet.callSheetRecords->front().people.push_back(person);
        add(SyncKind::person, withProject(withSheet), person.id);
        project.acts.push_back(act);
        add(SyncKind::act, withProject(project), act.id);
        project.acts.front().shots.push_back(shot);
        add(SyncKind::shot, withProject(project), shot.id);
        project.acts.front().shots.front().takes.push_back(take);
        add(SyncKind::take, withProject(project), take.id);
    }

    template <class List, class T>
    static Project withList(Project project, std::optional<List> Project::*list, T item)
    {
        (project.*list).emplace().push_back(std::move(item));
        return project;
    }

    static Library withProject(const Project &project)
    {
        Library library;
        library.projects.push_back(project);
        return library;
    }

    void add(std::string_view kind, const Library &library, const Uuid &record)
    {
        library.validate();
        Template t{SyncGraph::flatten(library), record, {}};
        for (const Project &p : library.projects)
            t.projects.push_back(p.id);
        m_templates.emplace(std::string(kind), std::move(t));
    }

    std::map<std::string, Template, std::less<>> m_templates;
};

} // namespace

bool fitsItsField(const SyncOperation &op) { return FieldCheck::instance().fits(op); }

} // namespace halvo::syncdb
