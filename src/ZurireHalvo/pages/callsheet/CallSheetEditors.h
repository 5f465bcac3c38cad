#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace halvo::pages::callsheet {

// The open call sheet editor windows, one per sheet: opening a sheet that already has a window
// raises it. A window is 820 x 740, each side reduced to the presenting window's content area
// (else the screen's) less 40.
class CallSheetEditors : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    ~CallSheetEditors() override;

    // `from` is any item of the presenting window (may be null).
    Q_INVOKABLE QQuickWindow *open(const QString &projectId, const QString &sheetId, QQuickItem *from);
    Q_INVOKABLE QQuickWindow *window(const QString &sheetId) const;
    static QSizeF editorSize(const QSizeF &presentingContent, const QSizeF &screen);

private:
    QHash<QString, QPointer<QQuickWindow>> m_windows;
};

} // namespace halvo::pages::callsheet
