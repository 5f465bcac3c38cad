#include "Screen.h"

#include "AccessibleItems.h"
#include "InputMethodDriver.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace halvo::test {

namespace {

bool drawn(QObject *object)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    for (QQuickItem *i = item; i; i = i->parentItem())
        if (!i->isVisible() || i->opacity() <= 0)
            return false;
    if (auto *widget = qobject_cast<QWidget *>(object))
        return widget->isVisible();
    return true;
}

bool matches(const AccessibleNode &node, const Screen::Query &query)
{
    if (query.role != QAccessible::NoRole && node.role != query.role)
        return false;
    return query.prefix ? node.name.startsWith(query.name) : node.name == query.name;
}

std::vector<AccessibleNode> shownIn(QWindow *window)
{
    std::vector<AccessibleNode> shown;
    for (const AccessibleNode &node : accessibleTree(window))
        if (!node.state.invisible && drawn(node.object))
            shown.push_back(node);
    return shown;
}

QObject *findUnder(QWidget *widget, const Screen::Query &query)
{
    for (const AccessibleNode &node : accessibleTree(static_cast<QObject *>(widget)))
        if (!node.state.invisible && matches(node, query) && drawn(node.object))
            return node.object;
    return nullptr;
}

std::string dumpUnder(QWidget *widget)
{
    std::string text;
    for (const AccessibleNode &node : accessibleTree(static_cast<QObject *>(widget)))
        text += std::string(std::size_t(node.depth), ' ') + node.describe() + "\n";
    return text;
}

std::string describeQuery(const Screen::Query &query)
{
    return "\"" + query.name.toStdString() + "\" role " + std::to_string(int(query.role))
         + (query.after.isEmpty() ? std::string() : " after \"" + query.after.toStdString() + "\"")
         + (query.nth ? " #" + std::to_string(query.nth) : std::string());
}

// The matching nodes' objects; with an action, only nodes that offer it (a text and the button
// it names share the name).
QObject *findIn(QWindow *window, const Screen::Query &query, const QString &action = {})
{
    std::vector<QObject *> found;
    bool past = query.after.isEmpty();
    for (const AccessibleNode &node : shownIn(window)) {
        if (past && matches(node, query) && (action.isEmpty() || node.actions.contains(action)))
            found.push_back(node.object);
        past = past || node.name == query.after;
    }
    const int at = query.nth < 0 ? int(found.size()) + query.nth : query.nth;
    return at >= 0 && at < int(found.size()) ? found[std::size_t(at)] : nullptr;
}

bool runAction(QObject *object, const QString &action)
{
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(object);
    QAccessibleActionInterface *actions = node ? node->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(action))
        return false;
    actions->doAction(action);
    return true;
}

std::string dumpOf(QWindow *window)
{
    std::string text;
    for (const AccessibleNode &node : shownIn(window))
        text += std::string(std::size_t(node.depth), ' ') + node.describe()
              + (node.actions.isEmpty() ? "" : " [" + node.actions.join(',').toStdString() + "]") + "\n";
    return text;
}

} // namespace

void Screen::settle()
{
    QTest::qWait(60);
}

std::vector<AccessibleNode> Screen::shownNodes() const
{
    return shownIn(window());
}

QObject *Screen::find(const Query &query) const
{
    QObject *found = nullptr;
    if (QTest::qWaitFor([&] { return (found = findIn(window(), query)) != nullptr; }, 2000))
        return found;
    ADD_FAILURE() << "nothing shown is named " << describeQuery(query) << "; shown:\n" << dump();
    return nullptr;
}

bool Screen::has(const Query &query) const
{
    return findIn(window(), query) != nullptr;
}

bool Screen::act(const Query &query, const QString &action) const
{
    QObject *object = nullptr;
    if (!QTest::qWaitFor([&] { return (object = findIn(window(), query, action)) != nullptr; }, 2000))
        object = find(query);
    if (!object)
        return false;
    if (!runAction(object, action)) {
        ADD_FAILURE() << describeQuery(query) << " offers no " << action.toStdString() << " action";
        return false;
    }
    settle();
    return true;
}

bool Screen::press(const Query &query) const
{
    return act(query, QAccessibleActionInterface::pressAction());
}

bool Screen::focus(const Query &query) const
{
    return act(query, QAccessibleActionInterface::setFocusAction());
}

bool Screen::fill(const QString &name, const QString &text, QAccessible::Role role) const
{
    if (!focus(Query{name, role}))
        return false;
    key(Qt::Key_A, Qt::ControlModifier);
    type(text);
    return true;
}

void Screen::key(Qt::Key key, Qt::KeyboardModifiers modifiers) const
{
    QTest::keyClick(window(), key, modifiers);
    settle();
}

void Screen::type(const QString &text) const
{
    for (QChar c : text) {
        if (c.unicode() < 0x80 && c != QLatin1Char('\n'))
            QTest::keyClick(window(), c.toLatin1());
        else if (c == QLatin1Char('\n'))
            QTest::keyClick(window(), Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, window(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    settle();
}

void Screen::compose(const QString &preedit, const QString &commit) const
{
    auto *quick = qobject_cast<QQuickWindow *>(window());
    QQuickItem *item = quick ? quick->activeFocusItem() : nullptr;
    if (!item) {
        ADD_FAILURE() << "no focused item to compose into";
        return;
    }
    InputMethodDriver driver;
    driver.compose(item, preedit);
    settle();
    driver.commit(item, commit);
    settle();
}

QString Screen::focusedName() const
{
    auto *quick = qobject_cast<QQuickWindow *>(window());
    QQuickItem *item = quick ? quick->activeFocusItem() : nullptr;
    QAccessibleInterface *node = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return node ? node->text(QAccessible::Name) : QString();
}

QAccessible::State Screen::state(const Query &query) const
{
    QObject *object = find(query);
    QAccessibleInterface *node = object ? QAccessible::queryAccessibleInterface(object) : nullptr;
    return node ? node->state() : QAccessible::State();
}

QString Screen::sheetName() const
{
    QQuickItem *sheet = design::openSheet(qobject_cast<QQuickWindow *>(window()));
    QAccessibleInterface *node = sheet ? QAccessible::queryAccessibleInterface(sheet) : nullptr;
    return node ? node->text(QAccessible::Name) : QString();
}

std::string Screen::faults() const
{
    std::string text;
    (void)QTest::qWaitFor([&] {
        text.clear();
        for (const std::string &fault : accessibilityFaults(window()))
            text += fault + "\n";
        return text.empty();
    }, 2000);
    return text;
}

std::string Screen::dump() const
{
    return dumpOf(window());
}

void answerNextFileDialog(const QString &path, std::string &failure, std::function<void(QWidget *)> before)
{
    auto *timer = new QTimer;
    timer->setInterval(50);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [=, &failure] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || !dialog->windowHandle()) {
            if (++*tries > 100) {
                failure = "no file dialog was shown";
                timer->deleteLater();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        QWindow *window = dialog->windowHandle();
        if (before)
            before(dialog);
        QObject *field = findUnder(dialog, Screen::Query{QStringLiteral("File name"), QAccessible::EditableText, true});
        if (!field || !runAction(field, QAccessibleActionInterface::setFocusAction())) {
            failure = "the file dialog has no file-name field:\n" + dumpUnder(dialog);
            dialog->reject();
            return;
        }
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(qobject_cast<QWidget *>(field), path);
        QObject *accept = nullptr;
        for (const char *name : {"Save", "Open", "Choose"})
            if (!accept)
                accept = findUnder(dialog, Screen::Query{QString::fromLatin1(name), QAccessible::Button});
        if (!accept || !runAction(accept, QAccessibleActionInterface::pressAction())) {
            failure = "the file dialog has no accept button:\n" + dumpUnder(dialog);
            dialog->reject();
        }
    });
    timer->start();
}

} // namespace halvo::test
