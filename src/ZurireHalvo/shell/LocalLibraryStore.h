#pragma once

#ifndef Q_MOC_RUN // moc cannot read the standard library's concepts
#include "ShellStore.h"
#endif

#include <QTimer>

#include <memory>

class QSettings;

namespace halvo {
class SyncDatabase;
}

namespace halvo::shell {

// A plain store of one data folder for the window while the application store is elsewhere:
// reads the library from the local store, saves edits 0.35 s after the last one or on flush,
// and becomes read-only when data exist but cannot be read. No undo history, no cloud.
class LocalLibraryStore final : public ShellStore {
    Q_OBJECT
public:
    // An empty root picks ZURIRE_HALVO_DATA_DIR, else the user's data folder.
    explicit LocalLibraryStore(const QString &root = {}, QObject *parent = nullptr);
    ~LocalLibraryStore() override;

    static QString defaultRoot();

    const Library &library() const override { return m_library; }
    const Library &savedLibrary() const override { return m_saved; }
    bool saveFailed() const override { return m_saveFailed; }
    bool loadFailed() const override { return m_loadFailed; }
    std::optional<Date> savedAt() const override { return m_savedAt; }
    std::optional<std::string> error() const override { return m_error; }
    std::optional<std::string> notice() const override { return m_notice; }
    std::optional<std::string> structureNotice() const override { return m_structureNotice; }
    std::string language() const override;
    std::string appearance() const override;
    QString rootPath() const override { return m_root; }
    bool canUndo() const override { return false; }

    void setError(const std::optional<std::string> &text) override;
    void setNotice(const std::optional<std::string> &text) override;
    void setStructureNotice(const std::optional<std::string> &text) override;
    void setLanguage(const std::string &language);
    void setAppearance(const std::string &appearance);

    bool flush() override;
    void undo() override {}
    void exportBackup() override;
    void importBackup() override;

    bool acceptProjectCreation() override;
    bool acceptTakeCreation(const Uuid &shot) override;
    std::optional<Uuid> addProject(const std::string &title, const std::string &director) override;
    std::optional<Uuid> addTake(const Uuid &p, const Uuid &a, const Uuid &s) override;

    bool canDeleteProject(const Uuid &) const override { return true; }
    const std::optional<RecordRemoval> &deletionRequest() const override { return m_request; }
    void requestDeletion(const Uuid &record, std::function<void()> completion) override;
    std::function<void()> takeDeletionCompletion() override;
    void clearDeletionRequest() override;
    bool deleteRecord(const RecordRemoval &removal) override;

    // Replaces the working copy (as an edit does) and schedules the save.
    void edit(const Library &library);

private:
    bool accept(const char *kind, const std::string &payload);
    void fail(const std::string &text);

    QString m_root;
    std::unique_ptr<SyncDatabase> m_database;
    std::unique_ptr<QSettings> m_settings;
    Library m_library;
    Library m_saved;
    bool m_saveFailed = false;
    bool m_loadFailed = false;
    std::optional<Date> m_savedAt;
    std::optional<std::string> m_error, m_notice, m_structureNotice, m_failedSaveText;
    std::optional<RecordRemoval> m_request;
    std::function<void()> m_completion;
    QTimer m_saveTimer;
    std::string m_lastCreation;
    qint64 m_lastCreationAt = 0;
};

} // namespace halvo::shell
