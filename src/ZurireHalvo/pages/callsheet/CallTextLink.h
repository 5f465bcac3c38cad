#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace halvo::pages::callsheet {

class CallSheetWorkspace;

// Ties a call sheet input to its stored text without a script round trip per keystroke: reads
// the text of a sheet key (or of one person's property) from the workspace, writes what is typed
// into the editor (not while an input method composes), puts the stored text back into the
// editor when it changes or when a write was refused, and keeps the input's suggestions.
class CallTextLink : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        halvo::pages::callsheet::CallSheetWorkspace *workspace READ workspace WRITE setWorkspace NOTIFY targetChanged)
    Q_PROPERTY(QString key READ key WRITE setKey NOTIFY targetChanged)
    Q_PROPERTY(QString personId READ personId WRITE setPersonId NOTIFY targetChanged)
    Q_PROPERTY(QString personField READ personField WRITE setPersonField NOTIFY targetChanged)
    // A TextEdit (text, inputMethodComposing, textChanged), or null for a paragraph.
    Q_PROPERTY(QObject *editor READ editor WRITE setEditor NOTIFY editorChanged)
    Q_PROPERTY(QString value READ value NOTIFY valueChanged)
    // Suggestions are kept only while active (the input has focus in an editable project).
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QString suggestionKey READ suggestionKey WRITE setSuggestionKey NOTIFY targetChanged)
    Q_PROPERTY(QString suggestionKind READ suggestionKind WRITE setSuggestionKind NOTIFY targetChanged)
    Q_PROPERTY(QStringList suggestions READ suggestions NOTIFY suggestionsChanged)
public:
    using QObject::QObject;

    CallSheetWorkspace *workspace() const { return m_workspace; }
    void setWorkspace(CallSheetWorkspace *workspace);
    QString key() const { return m_key; }
    void setKey(const QString &key);
    QString personId() const { return m_personId; }
    void setPersonId(const QString &id);
    QString personField() const { return m_personField; }
    void setPersonField(const QString &field);
    QObject *editor() const { return m_editor; }
    void setEditor(QObject *editor);
    QString value() const { return m_value; }
    bool active() const { return m_active; }
    void setActive(bool active);
    QString suggestionKey() const { return m_suggestionKey; }
    void setSuggestionKey(const QString &key);
    QString suggestionKind() const { return m_suggestionKind; }
    void setSuggestionKind(const QString &kind);
    QStringList suggestions() const { return m_suggestions; }

    // Writes a text through the workspace (a paragraph's edit, a chosen suggestion).
    Q_INVOKABLE void write(const QString &text);

Q_SIGNALS:
    void targetChanged();
    void editorChanged();
    void valueChanged();
    void activeChanged();
    void suggestionsChanged();

private Q_SLOTS:
    void editorEdited();
    void compositionChanged();

private:
    // Sets a member naming the target; true when it changed (and targetChanged was emitted).
    bool retarget(QString &member, const QString &value);
    void reread();
    void showValue();
    void updateSuggestions();

    QPointer<CallSheetWorkspace> m_workspace;
    QMetaObject::Connection m_sheetConnection;
    QMetaObject::Connection m_editorConnection;
    QMetaObject::Connection m_compositionConnection;
    QString m_key;
    QString m_personId;
    QString m_personField;
    QPointer<QObject> m_editor;
    QString m_editorText; // the editor's text as last shown or typed, outside compositions
    QString m_value;
    bool m_active = false;
    QString m_suggestionKey;
    QString m_suggestionKind;
    QStringList m_suggestions;
};

} // namespace halvo::pages::callsheet
