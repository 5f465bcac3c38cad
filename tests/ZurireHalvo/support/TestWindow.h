#pragma once

#ifndef Q_MOC_RUN // moc cannot read the standard library's concepts
#include "ShellApp.h"
#include "StoreBridge.h"
#include "store/HalvoStore.h"
#endif

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace halvo::test {

// Settings of one test: QSettings' user scope points at a fresh folder for as long as this
// lives, so nothing a test sets (language, appearance, motion) reaches the next one.
class TestSettings {
public:
    TestSettings();
    // The running application's platform with its user defaults in this folder.
    StorePlatform platform() const;
    QString path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};

// The program's main window in an offscreen window, over a real HalvoStore (through the shell's
// StoreBridge, as the program builds it) or over a stand-in ShellStore such as MemoryStore.
class TestWindow {
public:
    struct Options {
        bool loadInBackground = false;             // as the program opens its folder
        std::function<void(StorePlatform &)> platform; // e.g. file panels of the test
    };
    explicit TestWindow(const QString &root) : TestWindow(root, Options{}) {}
    TestWindow(const QString &root, Options options);
    explicit TestWindow(shell::ShellStore &standIn);
    ~TestWindow();

    // The real store; only over one (see hasStore).
    HalvoStore &store() const;
    bool hasStore() const { return bool(m_store); }
    shell::ShellStore &shellStore() const { return m_shellStore; }
    shell::ShellController *shell() const { return app.controller(); }

    // Waits for the window's first frame; false when it was not built or never drew.
    bool firstFrame();
    // Lets bindings, layouts and deferred work run.
    void settle();
    // Sends each character as a key click to the window's focus item.
    void type(const QString &text);
    // The item with this objectName: the visual tree first (repeaters' items have no object
    // parent), then the object tree.
    template<typename T = QQuickItem>
    T *find(const QString &name) const
    {
        if (QQuickItem *item = search(window->contentItem(), name))
            return qobject_cast<T *>(item);
        return window->findChild<T *>(name);
    }
    QString text(const QString &name) const;
    // Saves <name>.png in HALVO_SHELL_GRAB_DIR when it is set (kept out of the repository).
    void grab(const QString &name);
    // Clicks the middle of the visible item named `name` and settles; false when there is none.
    bool click(const QString &name);

    static QQuickItem *search(QQuickItem *item, const QString &name);
    // The object names of the visible buttons, fields, check boxes and links inside `under`
    // that the accessibility tree gives no name (what a screen reader would read as nothing).
    QStringList unnamedControls(QQuickItem *under) const;

private:
    TestSettings m_settings;
    std::unique_ptr<HalvoStore> m_store;
    std::unique_ptr<shell::StoreBridge> m_bridge;
    shell::ShellStore &m_shellStore;

public:
    shell::ShellApp app;
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;

private:
    static std::unique_ptr<HalvoStore> makeStore(const QString &root, const Options &options,
                                                 const TestSettings &settings);
};

} // namespace halvo::test
