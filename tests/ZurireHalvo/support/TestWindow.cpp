#include "TestWindow.h"

#include "DesignSetup.h"

#include <QAccessible>
#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace halvo::test {

namespace {
bool initialiseOnce()
{
    static const bool done = [] {
        design::initialiseApplication();
        return true;
    }();
    return done;
}
} // namespace

TestSettings::TestSettings()
{
    initialiseOnce();
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, m_folder.path());
}

StorePlatform TestSettings::platform() const
{
    StorePlatform platform = StorePlatform::system();
    platform.settings = std::make_shared<QSettings>(m_folder.filePath(QStringLiteral("store.ini")),
                                                    QSettings::IniFormat);
    return platform;
}

std::unique_ptr<HalvoStore> TestWindow::makeStore(const QString &root, const Options &options,
                                                  const TestSettings &settings)
{
    StorePlatform platform = settings.platform();
    if (options.platform)
        options.platform(platform);
    if (options.loadInBackground)
        return std::make_unique<HalvoStore>(HalvoStore::LoadInBackground{}, root, std::move(platform));
    return std::make_unique<HalvoStore>(root, std::move(platform));
}

// The settings member is built first, so the store reads the test's own settings.
TestWindow::TestWindow(const QString &root, Options options)
    : m_store(makeStore(root, options, m_settings)),
      m_bridge(std::make_unique<shell::StoreBridge>(*m_store)), m_shellStore(*m_bridge),
      app(m_shellStore)
{
    window = app.load(engine);
}

TestWindow::TestWindow(shell::ShellStore &standIn) : m_shellStore(standIn), app(standIn)
{
    window = app.load(engine);
}

TestWindow::~TestWindow() = default;

HalvoStore &TestWindow::store() const
{
    Q_ASSERT(m_store);
    return *m_store;
}

bool TestWindow::firstFrame()
{
    if (!window)
        return false;
    QSignalSpy frames(window, &QQuickWindow::frameSwapped);
    return frames.count() > 0 || frames.wait(20000);
}

void TestWindow::settle()
{
    QTest::qWait(50);
}

void TestWindow::type(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(window, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

QString TestWindow::text(const QString &name) const
{
    QObject *item = find<QObject>(name);
    return item ? item->property("text").toString() : QString();
}

void TestWindow::grab(const QString &name)
{
    const QString folder = qEnvironmentVariable("HALVO_SHELL_GRAB_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    settle();
    window->grabWindow().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

bool TestWindow::click(const QString &name)
{
    QQuickItem *item = find(name);
    if (!item || !item->isVisible())
        return false;
    QTest::mouseClick(window, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    settle();
    return true;
}

QQuickItem *TestWindow::search(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = search(child, name))
            return found;
    return nullptr;
}

} // namespace halvo::test

namespace halvo::test {
namespace {
bool inside(QObject *object, QQuickItem *under)
{
    for (auto *item = qobject_cast<QQuickItem *>(object); item; item = item->parentItem())
        if (item == under)
            return true;
    return false;
}

void collectUnnamed(QAccessibleInterface *node, QQuickItem *under, QStringList &found)
{
    if (!node || node->state().invisible)
        return;
    const QAccessible::Role role = node->role();
    const bool interactive = role == QAccessible::Button || role == QAccessible::EditableText
                          || role == QAccessible::CheckBox || role == QAccessible::Link;
    if (interactive && node->text(QAccessible::Name).isEmpty() && inside(node->object(), under))
        found << (node->object()->objectName().isEmpty() ? QStringLiteral("?") : node->object()->objectName());
    for (int i = 0; i < node->childCount(); ++i)
        collectUnnamed(node->child(i), under, found);
}
} // namespace

QStringList TestWindow::unnamedControls(QQuickItem *under) const
{
    QAccessible::setActive(true);
    QStringList found;
    collectUnnamed(QAccessible::queryAccessibleInterface(window), under, found);
    return found;
}
} // namespace halvo::test
