#pragma once

#include "store/HalvoStore.h"
#include "sync/SyncDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace halvo::test {

// Panels that answer what the test queued.
struct ScriptedPanels : FilePanels {
    std::optional<QString> openAnswer;
    std::optional<QString> saveAnswer;
    QString proposed;
    int opened = 0;
    int saved = 0;
    std::optional<QString> open(Kind) override
    {
        ++opened;
        return openAnswer;
    }
    std::optional<QString> save(Kind, const QString &name) override
    {
        ++saved;
        proposed = name;
        return saveAnswer;
    }
};

struct FakeInput : InputState {
    bool repeat = false;
    bool isKeyRepeat() const override { return repeat; }
};

// A scratch data folder, scratch user defaults and a manual clock.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        settings = std::make_shared<QSettings>(dir.filePath("defaults.ini"), QSettings::IniFormat);
        panels = std::make_shared<ScriptedPanels>();
        input = std::make_shared<FakeInput>();
    }

    StorePlatform platform()
    {
        StorePlatform p;
        p.settings = settings;
        p.panels = panels;
        p.input = input;
        p.uptime = [this] { return clock; };
        p.doubleClickInterval = [this] { return doubleClick; };
        return p;
    }

    QString folder(const QString &name = "data") const { return dir.filePath(name); }

    std::unique_ptr<HalvoStore> open(const QString &name = "data")
    {
        return std::make_unique<HalvoStore>(folder(name), platform());
    }

    QTemporaryDir dir;
    std::shared_ptr<QSettings> settings;
    std::shared_ptr<ScriptedPanels> panels;
    std::shared_ptr<FakeInput> input;
    double clock = 100.0;
    double doubleClick = 0.4;
};

} // namespace halvo::test

namespace halvo::test {

inline SharedProjectAccess accessFor(const Uuid &project, const std::string &role, bool active = true)
{
    SharedProjectAccess a;
    a.sharedID = Uuid::random();
    a.projectID = project;
    a.ownerID = Uuid::random();
    a.role = role;
    a.active = active;
    a.revision = 1;
    return a;
}

// The kept drafts of a store, oldest first (automatic snapshots left out).
inline std::vector<SyncRecovery> drafts(HalvoStore &store)
{
    std::vector<SyncRecovery> kept;
    for (SyncRecovery &r : store.database()->recoverySnapshots())
        if (r.reason == "permission-draft")
            kept.push_back(std::move(r));
    return kept;
}

inline std::string readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

inline void writeFile(const QString &path, std::string_view bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

} // namespace halvo::test
