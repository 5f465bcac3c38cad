#include "ShellApp.h"

#include "FocusController.h"
#include "FolderInstance.h"
#include "StoreBridge.h"
#include "cloud/StoreCloudBridge.h"

#include "DesignSetup.h"
#include "DialogFilePanels.h"
#include "PageServices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <utility>

void qml_register_types_Halvo_Shell();

namespace halvo::shell {

ShellApp::ShellApp(ShellStore &store, QObject *parent) : QObject(parent), m_store(store), m_qtTranslations(store)
{
    rebuild();
    connect(&store, &ShellStore::rootChanged, this, &ShellApp::rebuild);
}

ShellApp::~ShellApp() = default;

QString ShellApp::windowTitle() const { return QStringLiteral("Zurire Halvo"); }

void ShellApp::rebuild()
{
    auto previous = std::move(m_controller);
    m_controller = std::make_unique<ShellController>(m_store);
    Q_EMIT controllerChanged();
    if (previous)
        previous.release()->deleteLater(); // QML may still hold it during this turn
}

QQuickWindow *ShellApp::load(QQmlApplicationEngine &engine)
{
    design::initialiseEngine(engine);
    pages::initialiseEngine(engine, m_store.halvoStore());
    static const bool registered = [] {
        qml_register_types_Halvo_Shell(); // the module's types live in this static library
        return true;
    }();
    (void)registered;
    engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(this)}});
    engine.load(QUrl(QStringLiteral("qrc:/Halvo/Shell/MainWindow.qml")));
    if (engine.rootObjects().isEmpty())
        return nullptr;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    // Actions that need the current text edit ended (a new shot) end it through this window.
    if (HalvoStore *store = m_store.halvoStore(); store && window)
        store->setEndTextEditing([focus = FocusController(window)] { return focus.endEditing(); });
    return window;
}

namespace {
QStringList argumentList(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

void useOffscreenWithoutDisplay(int argc, char **argv)
{
    const QStringList arguments = argumentList(argc, argv);
    if (!isVerificationRun(arguments) || qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

int finishLiveSync(const LiveSyncRun &run)
{
    try {
        if (!run)
            throw std::runtime_error("live sync verification is not built");
        run();
    } catch (const std::exception &error) {
        std::fflush(stdout);
        std::fprintf(stderr, "Live verification failed: %s\n", error.what());
        return 1;
    }
    std::fputs("PASS: live native and Node sync verification\n", stdout);
    std::fflush(stdout);
    return 0;
}
} // namespace

int runApplication(int argc, char **argv, const EntryRuns &runs)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    // Before anything of Qt starts: no display is needed to print them.
    if (const std::optional<std::string> text = informationText(argumentList(argc, argv))) {
        std::fputs(text->c_str(), stdout);
        return 0;
    }
    useOffscreenWithoutDisplay(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZurireHalvo"));
    QApplication::setOrganizationName(QStringLiteral("ZurireHalvo"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Zurire Halvo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zurire.ZurireHalvo"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/halvo/shell/zurire-halvo.svg")));
    design::initialiseApplication();

    const QStringList arguments = QCoreApplication::arguments();
    const StartMode mode = startMode(arguments);
    if (mode != StartMode::interactive)
        return runVerification(mode, runs.verification);

    // One window per data folder: a later start on it shows the running program's instead. The
    // live verification, like the other runs, is never held back.
    std::unique_ptr<FolderInstance> instance;
    if (const QString folder = HalvoStore::defaultFolder(); !folder.isEmpty() && !wantsLiveSync(arguments)) {
        instance = std::make_unique<FolderInstance>(folder);
        if (instance->answered()) {
            std::puts("Zurire Halvo is already open on this data folder; its window was brought to the front.");
            return 0;
        }
    }

    design::followDesktop(); // the system appearance and animation setting
    StorePlatform platform = StorePlatform::system();
    platform.cloudFactory = makeCloudClientFactory();
    platform.panels = std::make_shared<pages::DialogFilePanels>();
    // The library is read on a worker while the window is built; the window shows that it is
    // loading until the store hands it over.
    HalvoStore store(HalvoStore::LoadInBackground{}, std::nullopt, std::move(platform));
    const qint64 opened = sinceStart.elapsed();
    qint64 loaded = store.loader().running() ? -1 : opened;
    QObject::connect(&store.loader(), &StoreLoader::runningChanged, &app, [&] { loaded = sinceStart.elapsed(); });
    StoreBridge bridge(store);
    ShellApp shell(bridge);
    QQmlApplicationEngine engine;
    QQuickWindow *window = shell.load(engine);
    const qint64 built = sinceStart.elapsed();
    if (!window)
        return 1;
    if (instance)
        instance->serve(window);

    // Benchmark hook: report the first frame and the first one with the library, then leave
    // (or, given "stay", keep running so that the process can be measured).
    if (qEnvironmentVariableIsSet("ZURIRE_HALVO_EXIT_AFTER_FIRST_FRAME")) {
        const bool stay = qgetenv("ZURIRE_HALVO_EXIT_AFTER_FIRST_FRAME") == "stay";
        bool first = true;
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&, first, stay]() mutable {
            const qint64 now = sinceStart.elapsed();
            if (std::exchange(first, false))
                std::printf("first-frame-ms %lld (store opened at %lld, window built at %lld)\n",
                            static_cast<long long>(now), static_cast<long long>(opened), static_cast<long long>(built));
            if (loaded >= 0) // else the hand-over changes the window, which draws again
                std::printf("library-frame-ms %lld (library loaded at %lld)\n", static_cast<long long>(now),
                            static_cast<long long>(loaded));
            std::fflush(stdout);
            if (loaded >= 0 && !stay)
                QCoreApplication::exit(0);
        });
    }

    // The window's start-up task: the live sync verification, or cloud sync.
    int liveStatus = -1;
    QTimer::singleShot(0, &app, [&] {
        if (!wantsLiveSync(arguments)) {
            store.cloudLink().start();
            return;
        }
        liveStatus = finishLiveSync(runs.liveSync);
        QCoreApplication::exit(liveStatus);
    });
    const int status = app.exec();
    return liveStatus >= 0 ? liveStatus : status;
}

} // namespace halvo::shell
