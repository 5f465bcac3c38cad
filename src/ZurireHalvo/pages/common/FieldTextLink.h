#pragma once

#include <QMetaProperty>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace halvo::pages {

// Ties a one-line input to a text field of a record page's model without a script round trip
// per keystroke. The stored text is the model's property `field`, re-read on its NOTIFY signal
// and put into the editor only when it differs from the editor's text; what is typed goes to
// the model's `edit(field, text)` (not while an input method composes), and when the store
// refused it, the editor shows the stored text again once its own change is over. A stored
// change that came during a composition is shown when the composition ends without a commit.
//     FieldTextLink { model: shot; field: "title"; editor: titleInput.field }
class FieldTextLink : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QString field READ field WRITE setField NOTIFY fieldChanged)
    // A TextInput or TextField (text, inputMethodComposing, textEdited).
    Q_PROPERTY(QObject *editor READ editor WRITE setEditor NOTIFY editorChanged)
public:
    using QObject::QObject;

    QObject *model() const { return m_model; }
    void setModel(QObject *model);
    QString field() const { return m_field; }
    void setField(const QString &field);
    QObject *editor() const { return m_editor; }
    void setEditor(QObject *editor);

Q_SIGNALS:
    void modelChanged();
    void fieldChanged();
    void editorChanged();

private Q_SLOTS:
    void reread();
    void editorEdited();
    void showValue();

private:
    void watch();

    QPointer<QObject> m_model;
    QString m_field;
    QPointer<QObject> m_editor;
    QMetaProperty m_property;
    QMetaObject::Connection m_modelConnection;
    QMetaObject::Connection m_editorConnection;
    QMetaObject::Connection m_compositionConnection;
    QString m_value;
};

} // namespace halvo::pages
