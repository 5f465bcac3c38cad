#include "store/KeyRepeatFilter.h"

#include <QKeyEvent>

namespace halvo {

bool KeyRepeatFilter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: m_repeat = static_cast<QKeyEvent *>(event)->isAutoRepeat(); break;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin: m_repeat = false; break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace halvo
