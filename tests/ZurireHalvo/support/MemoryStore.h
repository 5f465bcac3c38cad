#pragma once

#include "ShellStore.h"

#include <vector>

namespace halvo::test {

// An in-memory store for the shell's rules: saves succeed unless told to fail, and every call
// the rules make is counted.
class MemoryStore final : public shell::ShellStore {
public:
    Library lib, saved;
    bool failSaves = false, readOnly = false, failedSave = false, undoable = false;
    bool reading = false, editable = true;
    int sharedUpdates = 0;
    QString root = QStringLiteral("/memory");
    std::optional<std::string> errorText, noticeText, structureText;
    std::optional<Date> savedTime;
    std::string lang = "en";
    int flushes = 0;
    std::optional<RecordRemoval> request;
    std::function<void()> completion;
    bool deletionSucceeds = true;
    std::vector<Uuid> deleted;

    void setLibrary(const Library &library)
    {
        lib = library;
        Q_EMIT libraryChanged();
    }

    const Library &library() const override { return lib; }
    const Library &savedLibrary() const override { return saved; }
    bool saveFailed() const override { return failedSave; }
    bool loadFailed() const override { return readOnly; }
    bool loading() const override { return reading; }
    std::optional<Date> savedAt() const override { return savedTime; }
    std::optional<std::string> error() const override { return errorText; }
    std::optional<std::string> notice() const override { return noticeText; }
    std::optional<std::string> structureNotice() const override { return structureText; }
    std::string language() const override { return lang; }
    std::string appearance() const override { return "light"; }
    QString rootPath() const override { return root; }
    bool canUndo() const override { return undoable; }
    void setError(const std::optional<std::string> &t) override { errorText = t; }
    void setNotice(const std::optional<std::string> &t) override { noticeText = t; }
    void setStructureNotice(const std::optional<std::string> &t) override { structureText = t; }
    bool flush() override
    {
        ++flushes;
        if (readOnly || failSaves) {
            failedSave = !readOnly;
            return false;
        }
        saved = lib;
        failedSave = false;
        return true;
    }
    void undo() override {}
    void exportBackup() override {}
    void importBackup() override {}
    bool acceptProjectCreation() override { return !readOnly; }
    bool acceptTakeCreation(const Uuid &) override { return !readOnly; }
    std::optional<Uuid> addProject(const std::string &title, const std::string &director) override
    {
        Project project = Project::make(title);
        project.director = director;
        lib.projects.push_back(project);
        Q_EMIT libraryChanged();
        return project.id;
    }
    std::optional<Uuid> addTake(const Uuid &, const Uuid &, const Uuid &) override { return std::nullopt; }
    bool canDeleteProject(const Uuid &) const override { return true; }
    bool canEditProject(const Uuid &) const override { return editable; }
    int sharedUpdateCount() const override { return sharedUpdates; }
    const std::optional<RecordRemoval> &deletionRequest() const override { return request; }
    void requestDeletion(const Uuid &record, std::function<void()> done) override
    {
        request = RecordRemoval::plan(lib, record, lang == "en");
        completion = std::move(done);
    }
    std::function<void()> takeDeletionCompletion() override
    {
        auto done = std::move(completion);
        completion = nullptr;
        return done;
    }
    void clearDeletionRequest() override
    {
        request.reset();
        completion = nullptr;
    }
    bool deleteRecord(const RecordRemoval &removal) override
    {
        if (!deletionSucceeds)
            return false;
        deleted.push_back(removal.record.id);
        setLibrary(removal.applying(lib));
        return true;
    }
};

// A library of two projects: the first with two acts, the first act with two shots, the first
// shot with three takes.
struct Fixture {
    Library library;
    Uuid p, p2, a, a2, s, s2, t1, t2, t3;
    Fixture()
    {
        Project project = Project::make("Harbour");
        project.director = "Mira";
        Act act = Act::make("Opening");
        s = act.insertShot(std::nullopt, {}, "Wide");
        s2 = act.insertShot(std::nullopt, {}, "Close");
        t1 = act.shots[0].newTake();
        t2 = act.shots[0].newTake();
        t3 = act.shots[0].newTake();
        Act second = Act::make("Ending");
        a = act.id;
        a2 = second.id;
        project.acts = {act, second};
        p = project.id;
        Project other = Project::make("Second");
        p2 = other.id;
        library.projects = {project, other};
    }
    Shot &shot() { return library.projects[0].acts[0].shots[0]; }
};

} // namespace halvo::test
