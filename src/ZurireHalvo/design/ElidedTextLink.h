#pragma once

#include <QMetaProperty>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include "HalvoType.h"

namespace halvo::design {

// Shows a text property of a C++ object in a text item, cut to `lines` lines as elideToLines
// cuts it, and makes the whole text the item's accessible name. The text goes from object to
// item in C++, with no script string per change (a title renamed on every keystroke).
//     ElidedTextLink { source: shell; field: "title"; target: heading; lines: 2 }
class ElidedTextLink : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QString field READ field WRITE setField NOTIFY fieldChanged)
    // A Text or TextEdit: its text, font and width.
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(int lines READ lines WRITE setLines NOTIFY linesChanged)
public:
    using QObject::QObject;

    QObject *source() const { return m_source; }
    void setSource(QObject *source);
    QString field() const { return m_field; }
    void setField(const QString &field);
    QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *target);
    int lines() const { return m_lines; }
    void setLines(int lines);

Q_SIGNALS:
    void sourceChanged();
    void fieldChanged();
    void targetChanged();
    void linesChanged();

private Q_SLOTS:
    void update();

private:
    void watchSource();

    QPointer<QObject> m_source;
    QString m_field;
    QPointer<QQuickItem> m_target;
    int m_lines = 1;
    QMetaProperty m_property;
    QMetaObject::Connection m_sourceConnection;
    QList<QMetaObject::Connection> m_targetConnections;
    QString m_whole;
    ElidedLines m_cut;
    double m_cutWidth = -1;
    QFont m_cutFont;
    int m_cutLines = 0;
    bool m_named = false;
};

} // namespace halvo::design
