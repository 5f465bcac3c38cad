#include "CallSheetEditors.h"

#include "HalvoGeometry.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>

namespace halvo::pages::callsheet {

QSizeF CallSheetEditors::editorSize(const QSizeF &presentingContent, const QSizeF &screen)
{
    return HalvoGeometry::sheetSize(QSizeF(820, 740), presentingContent, screen);
}

CallSheetEditors::~CallSheetEditors()
{
    for (const QPointer<QQuickWindow> &window : std::as_const(m_windows))
        delete window.data();
}

QQuickWindow *CallSheetEditors::window(const QString &sheetId) const
{
    return m_windows.value(sheetId.toUpper()).data();
}

QQuickWindow *CallSheetEditors::open(const QString &projectId, const QString &sheetId, QQuickItem *from)
{
    if (QQuickWindow *existing = window(sheetId)) {
        existing->raise();
        existing->requestActivate();
        return existing;
    }
    QQmlEngine *engine = qmlEngine(this);
    if (!engine)
        return nullptr;
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Halvo/Pages/CallSheetEditor.qml")));
    QQuickWindow *presenting = from ? from->window() : nullptr;
    const QSizeF content = presenting ? QSizeF(presenting->size()) : QSizeF();
    const QScreen *screen = presenting ? presenting->screen() : nullptr;
    const QSizeF size = editorSize(content, screen ? QSizeF(screen->availableSize()) : QSizeF());
    QObject *object = component.createWithInitialProperties(
        {{"projectId", projectId}, {"sheetId", sheetId}, {"width", size.width()}, {"height", size.height()}});
    auto *window = qobject_cast<QQuickWindow *>(object);
    if (!window) {
        qWarning("call sheet editor: %s", qPrintable(component.errorString()));
        delete object;
        return nullptr;
    }
    if (presenting)
        window->setTransientParent(presenting);
    m_windows.insert(sheetId.toUpper(), window);
    // A closed editor is gone: the next open builds a fresh workspace.
    connect(window, &QQuickWindow::visibleChanged, window, [window](bool visible) {
        if (!visible)
            window->deleteLater();
    });
    window->show();
    return window;
}

} // namespace halvo::pages::callsheet
