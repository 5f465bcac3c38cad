#include "FieldTextLink.h"

#include "EditorText.h"
#include "NamedSignals.h"

#include <QTimer>

namespace halvo::pages {

void FieldTextLink::setModel(QObject *model)
{
    if (m_model == model)
        return;
    m_model = model;
    Q_EMIT modelChanged();
    watch();
}

void FieldTextLink::setField(const QString &field)
{
    if (m_field == field)
        return;
    m_field = field;
    Q_EMIT fieldChanged();
    watch();
}

void FieldTextLink::setEditor(QObject *editor)
{
    if (m_editor == editor)
        return;
    disconnect(m_editorConnection);
    disconnect(m_compositionConnection);
    m_editor = editor;
    if (m_editor) {
        m_editorConnection = design::connectNamed(m_editor, "textEdited()", this, "editorEdited()");
        // After a commit's edit: then the editor shows the stored text already.
        m_compositionConnection = design::connectNamed(m_editor, "inputMethodComposingChanged()", this, "showValue()");
    }
    Q_EMIT editorChanged();
    showValue();
}

// Follows the model's property through its own NOTIFY signal: a keystroke in another field
// does not reach this one.
void FieldTextLink::watch()
{
    disconnect(m_modelConnection);
    m_property = QMetaProperty();
    if (m_model && !m_field.isEmpty()) {
        const QMetaObject *type = m_model->metaObject();
        m_property = type->property(type->indexOfProperty(m_field.toLatin1().constData()));
        if (m_property.hasNotifySignal())
            m_modelConnection = connect(m_model, m_property.notifySignal(), this,
                                        metaObject()->method(metaObject()->indexOfSlot("reread()")));
    }
    reread();
}

void FieldTextLink::reread()
{
    const QString value = m_model && m_property.isValid() ? m_property.read(m_model).toString() : QString();
    if (value == m_value)
        return;
    m_value = value;
    showValue();
}

void FieldTextLink::editorEdited()
{
    if (!m_model || editor::composing(m_editor))
        return;
    const QString typed = editor::text(m_editor);
    if (typed == m_value)
        return;
    QMetaObject::invokeMethod(m_model, "edit", Q_ARG(QString, m_field), Q_ARG(QString, typed));
    // A refused write leaves the stored text: shown again once the editor's change is over.
    if (m_value != typed)
        QTimer::singleShot(0, this, &FieldTextLink::showValue);
}

void FieldTextLink::showValue() { editor::show(m_editor, m_value); }

} // namespace halvo::pages
