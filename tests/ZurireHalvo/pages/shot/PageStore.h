#pragma once

#include "ShotFixture.h"
#include "store/HalvoStore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace halvo::test {

// The names of the signals `Model` itself declares that fired during `action`.
template<class Model>
std::set<std::string> announced(Model &model, const std::function<void()> &action)
{
    std::vector<std::pair<std::string, std::unique_ptr<QSignalSpy>>> spies;
    const QMetaObject &type = Model::staticMetaObject;
    for (int i = type.methodOffset(); i < type.methodCount(); ++i) {
        const QMetaMethod method = type.method(i);
        if (method.methodType() == QMetaMethod::Signal)
            spies.emplace_back(method.name().toStdString(), std::make_unique<QSignalSpy>(&model, method));
    }
    action();
    std::set<std::string> fired;
    for (const auto &[name, spy] : spies)
        if (spy->count() > 0)
            fired.insert(name);
    return fired;
}

// A real store on a scratch folder with its own defaults and a manual clock, holding the shot
// fixture; `readOnly` shares the project as a viewer, `failedLoad` opens a damaged folder that
// shows the same library while refusing every change.
class PageStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings = std::make_shared<QSettings>(dir.filePath("defaults.ini"), QSettings::IniFormat);
        store = std::make_unique<HalvoStore>(dir.filePath("data"), platform());
        fixture = std::make_unique<ShotFixture>(*store);
        later();
    }

    StorePlatform platform()
    {
        StorePlatform p;
        p.settings = settings;
        p.uptime = [this] { return clock; };
        p.doubleClickInterval = [] { return 0.4; };
        return p;
    }

    // Past the creation gate's interval.
    void later() { clock += 10; }

    void readOnly()
    {
        SharedProjectAccess a;
        a.sharedID = Uuid::random();
        a.projectID = fixture->project;
        a.ownerID = Uuid::random();
        a.role = "viewer";
        a.active = true;
        store->sharing().updateAccess({a});
    }

    void failedLoad()
    {
        const Library library = store->library();
        store.reset();
        QDir().mkpath(dir.filePath("broken"));
        QFile file(dir.filePath("broken/halvo-store.sqlite"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();
        store = std::make_unique<HalvoStore>(dir.filePath("broken"), platform());
        ASSERT_TRUE(store->loader().failed());
        store->setLibrary(library);
    }

    Shot shot(const Uuid &act, const Uuid &id) const { return store->shot(fixture->project, act, id).value_or(Shot()); }

    QTemporaryDir dir;
    std::shared_ptr<QSettings> settings;
    double clock = 100;
    std::unique_ptr<HalvoStore> store;
    std::unique_ptr<ShotFixture> fixture;
};

} // namespace halvo::test
