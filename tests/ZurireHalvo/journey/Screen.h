#pragma once

#include "AccessibleTree.h"

#include <QAccessible>
#include <QPointer>
#include <QString>
#include <QQuickWindow>
#include <QWindow>

#include <functional>
#include <string>
#include <vector>



namespace halvo::test {

// The program's windows as a screen-reader and keyboard user meets them: items are found by
// their accessible name among what is shown, activated through their accessible actions, and
// text reaches the focused item as key events or input-method events.
class Screen {
public:
    // Matches a node.
    struct Query {
        Query(QString name, QAccessible::Role role = QAccessible::NoRole, bool prefix = false, int nth = 0,
              QString after = {})
            : name(std::move(name)), role(role), prefix(prefix), nth(nth), after(std::move(after))
        {
        }
        QString name;
        QAccessible::Role role; // any role when NoRole
        bool prefix;            // the name starts with `name`
        int nth;                // the nth match in tree order; from the end when negative (-1:
                                // the last, as a sheet's own button after the page's)
        QString after;          // only nodes after the first one of this name (a row's title)
    };

    explicit Screen(QQuickWindow *main) : m_main(main) {}

    // The window searched: the main window unless another one (an editor window) is current.
    void useWindow(QWindow *window) { m_current = window; }
    QWindow *window() const { return m_current ? m_current : m_main; }

    // The shown nodes of the current window, depth first.
    std::vector<AccessibleNode> shownNodes() const;
    // The object behind the matching node, waiting up to two seconds for it to appear; null
    // (and a failure naming what was shown) when it does not.
    QObject *find(const Query &query) const;
    QObject *find(const QString &name, QAccessible::Role role = QAccessible::NoRole) const
    {
        return find(Query{name, role});
    }
    bool has(const Query &query) const;

    // The accessible Press action of the matching node, then the resulting events.
    bool press(const Query &query) const;
    bool press(const QString &name, QAccessible::Role role = QAccessible::NoRole) const
    {
        return press(Query{name, role});
    }
    // The accessible SetFocus action of the matching node.
    bool focus(const Query &query) const;
    bool focus(const QString &name, QAccessible::Role role = QAccessible::EditableText) const
    {
        return focus(Query{name, role});
    }
    // Focuses the field, selects what it holds and types `text` over it as key events.
    bool fill(const QString &name, const QString &text, QAccessible::Role role = QAccessible::EditableText) const;

    // Key events to the focused item of the current window.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
    void type(const QString &text) const;
    // An input method's composition of `preedit`, then its commit of `commit`, on the focus item.
    void compose(const QString &preedit, const QString &commit) const;
    // The text of the focused item's accessible Name or Value.
    QString focusedName() const;
    // The state the matching node exposes (all clear when nothing matches, with a failure).
    QAccessible::State state(const Query &query) const;
    // The accessible name of the open sheet; empty when none is open.
    QString sheetName() const;

    // The faults of the current window's accessible tree once it has settled; empty when none.
    std::string faults() const;
    // What the current window shows, one node a line (for failure messages).
    std::string dump() const;

    static void settle();

private:
    // Runs the accessible action on the matching node, then lets the events it caused run.
    bool act(const Query &query, const QString &action) const;

    QQuickWindow *m_main;
    QPointer<QWindow> m_current; // an editor window, deleted when it closes
};

// Answers the next modal file dialog as a user would: `path` typed into its file-name field,
// then its accept button pressed. Runs once the dialog is shown (the dialog's own event loop
// runs it); what went wrong is written to `failure`.
void answerNextFileDialog(const QString &path, std::string &failure,
                          std::function<void(QWidget *dialog)> before = {});

} // namespace halvo::test
