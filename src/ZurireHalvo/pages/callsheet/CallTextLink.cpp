#include "CallTextLink.h"

#include "CallSheetWorkspace.h"

#include "EditorText.h"
#include "NamedSignals.h"

#include <QTimer>

namespace halvo::pages::callsheet {

void CallTextLink::setWorkspace(CallSheetWorkspace *workspace)
{
    if (m_workspace == workspace)
        return;
    disconnect(m_sheetConnection);
    m_workspace = workspace;
    if (m_workspace)
        m_sheetConnection = connect(m_workspace, &CallSheetWorkspace::sheetChanged, this, &CallTextLink::reread);
    Q_EMIT targetChanged();
    reread();
}

bool CallTextLink::retarget(QString &member, const QString &value)
{
    if (member == value)
        return false;
    member = value;
    Q_EMIT targetChanged();
    return true;
}

void CallTextLink::setKey(const QString &key)
{
    if (retarget(m_key, key))
        reread();
}

void CallTextLink::setPersonId(const QString &id)
{
    if (retarget(m_personId, id))
        reread();
}

void CallTextLink::setPersonField(const QString &field)
{
    if (retarget(m_personField, field))
        reread();
}

void CallTextLink::setEditor(QObject *editor)
{
    if (m_editor == editor)
        return;
    disconnect(m_editorConnection);
    disconnect(m_compositionConnection);
    m_editor = editor;
    if (m_editor) {
        m_editorConnection = design::connectNamed(m_editor, "textChanged()", this, "editorEdited()");
        m_compositionConnection = design::connectNamed(m_editor, "inputMethodComposingChanged()", this,
                                                       "compositionChanged()");
    }
    Q_EMIT editorChanged();
    showValue();
}

void CallTextLink::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
    updateSuggestions();
}

void CallTextLink::setSuggestionKey(const QString &key)
{
    if (retarget(m_suggestionKey, key))
        updateSuggestions();
}

void CallTextLink::setSuggestionKind(const QString &kind)
{
    if (retarget(m_suggestionKind, kind))
        updateSuggestions();
}

void CallTextLink::write(const QString &text)
{
    if (!m_workspace)
        return;
    if (!m_personId.isEmpty())
        m_workspace->setPersonText(m_personId, m_personField, text);
    else if (!m_key.isEmpty())
        m_workspace->setField(m_key, text);
}

// Every change of the sheet (a refused edit included) re-reads the stored text.
void CallTextLink::reread()
{
    QString value;
    if (m_workspace && !m_personId.isEmpty())
        value = m_workspace->personText(m_personId, m_personField);
    else if (m_workspace && !m_key.isEmpty())
        value = m_workspace->field(m_key);
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT valueChanged();
    showValue();
    updateSuggestions();
}

void CallTextLink::editorEdited()
{
    if (editor::composing(m_editor))
        return;
    const QString typed = editor::text(m_editor);
    if (typed == m_value) {
        m_editorText = typed;
        return;
    }
    if (typed == m_editorText) {
        // Not typing: a composition given up signals a change and leaves the text as it was,
        // which must not overwrite what was stored meanwhile (a sync pull, an undo).
        QTimer::singleShot(0, this, &CallTextLink::showValue);
        return;
    }
    m_editorText = typed;
    write(typed);
    // A refused write leaves the stored text: shown again once the editor's change is over.
    if (m_value != typed)
        QTimer::singleShot(0, this, &CallTextLink::showValue);
}

// Once a composition is over, its commit (if any) handled, the editor shows the stored text.
void CallTextLink::compositionChanged()
{
    if (!editor::composing(m_editor))
        QTimer::singleShot(0, this, &CallTextLink::showValue);
}

void CallTextLink::showValue()
{
    editor::show(m_editor, m_value);
    m_editorText = editor::text(m_editor);
}

// Announced only when the list changes: a keystroke that leaves it as it was costs the view nothing.
void CallTextLink::updateSuggestions()
{
    const QStringList list = m_active && m_workspace
        ? m_workspace->suggestions(m_suggestionKey, m_suggestionKind, m_value)
        : QStringList();
    if (list == m_suggestions)
        return;
    m_suggestions = list;
    Q_EMIT suggestionsChanged();
}

} // namespace halvo::pages::callsheet
