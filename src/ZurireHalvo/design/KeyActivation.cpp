#include "KeyActivation.h"

#include "AccessibleItems.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTemplates2/private/qquickmenubar_p.h>
#include <QtQuickTemplates2/private/qquickmenubar_p_p.h>
#include <QtQuickTemplates2/private/qquickmenubaritem_p.h>

namespace halvo::design {

namespace {

class KeyActivation : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The type first: the filter sees every event of every object, a window's own while it
        // is destroyed too, when a QML window's meta-object still names it a QQuickWindow.
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        auto *window = qobject_cast<QQuickWindow *>(watched);
        if (!window)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (event->type() == QEvent::KeyPress) {
            m_altAlone = key->key() == Qt::Key_Alt && !key->isAutoRepeat();
            if (key->isAutoRepeat())
                return false;
            const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
                QQuickItem *focus = window->activeFocusItem();
                return focus && focus->isVisible() && focus->inherits("QQuickAbstractButton") && pressButton(focus);
            }
            if (key->key() == Qt::Key_F10 && modifiers == Qt::NoModifier)
                return openMenuBar(window);
            return false;
        }
        const bool alone = m_altAlone && key->key() == Qt::Key_Alt;
        m_altAlone = false;
        return alone && openMenuBar(window);
    }

private:
    static bool openMenuBar(QQuickWindow *window)
    {
        auto *bar = window->findChild<QQuickMenuBar *>();
        if (!bar || !bar->isVisible() || bar->count() == 0 || openSheet(window))
            return false;
        auto *first = qobject_cast<QQuickMenuBarItem *>(bar->itemAt(0));
        if (!first)
            return false;
        QQuickMenuBarPrivate *d = QQuickMenuBarPrivate::get(bar);
        d->activateItem(first);
        d->toggleCurrentMenu(true, true);
        return true;
    }

    bool m_altAlone = false;
};

} // namespace

void installKeyActivation()
{
    static KeyActivation *filter = [] {
        auto *made = new KeyActivation(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(made);
        return made;
    }();
    (void)filter;
}

} // namespace halvo::design
