#pragma once

#ifndef Q_MOC_RUN // moc cannot read the standard library's concepts
#include "CommandLine.h"
#include "QtTranslations.h"
#include "ShellController.h"
#endif

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QQmlApplicationEngine;
class QQuickWindow;

namespace halvo::shell {

class ShellStore;

// The window's owner: the store, and one root-view controller per data folder. A change of the
// store's folder replaces the controller, so route, history, page memory and tree start afresh.
class ShellApp : public QObject {
    Q_OBJECT
    Q_PROPERTY(halvo::shell::ShellController *controller READ controller NOTIFY controllerChanged)
    Q_PROPERTY(QString windowTitle READ windowTitle CONSTANT)
public:
    explicit ShellApp(ShellStore &store, QObject *parent = nullptr);
    ~ShellApp() override;

    ShellController *controller() const { return m_controller.get(); }
    ShellStore &store() { return m_store; }
    QString windowTitle() const;

    // Loads the main window into the engine; none when it could not be built.
    QQuickWindow *load(QQmlApplicationEngine &engine);

Q_SIGNALS:
    void controllerChanged();

private:
    void rebuild();

    ShellStore &m_store;
    QtTranslations m_qtTranslations;
    std::unique_ptr<ShellController> m_controller;
};

// Live sync verification, started from the window's start-up task; throws on failure.
using LiveSyncRun = std::function<void()>;

struct EntryRuns {
    VerificationRuns verification;
    LiveSyncRun liveSync;
};

// The program: command-line dispatch, then the window on the user's data folder.
int runApplication(int argc, char **argv, const EntryRuns &runs);

} // namespace halvo::shell
