#pragma once

#include "model/Records.h"
#include "sync/SyncDatabase.h"

#include <QString>

#include <string>

namespace halvo::test {

// Stores a library in a data folder, as a window's store will find it.
inline void writeLibrary(const QString &folder, const Library &library)
{
    SyncDatabase database(folder);
    database.commitLocal(database.read(), library);
}

// One project with one act of one shot, as many window tests need.
struct ShotLibrary {
    Library library;
    Uuid project, act, shot;

    explicit ShotLibrary(std::string projectTitle = "Harbour", std::string actTitle = "Opening",
                         std::string shotTitle = "Wide")
    {
        Project p = Project::make(std::move(projectTitle));
        Act a = Act::make(std::move(actTitle));
        shot = a.insertShot(std::nullopt, {}, std::move(shotTitle));
        project = p.id;
        act = a.id;
        p.acts = {a};
        library.projects = {p};
    }
    Shot &shotRecord() { return library.projects[0].acts[0].shots[0]; }
};

} // namespace halvo::test
