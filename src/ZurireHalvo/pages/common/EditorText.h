#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

namespace halvo::pages::editor {

// A text editor (TextInput, TextField or TextEdit) seen through its properties, for the C++
// links that read and write an input's text.
inline bool composing(const QObject *editor) { return editor && editor->property("inputMethodComposing").toBool(); }

inline QString text(const QObject *editor) { return editor ? editor->property("text").toString() : QString(); }

// Puts a stored text into the editor, unless it shows it already or a composition is under way
// (the outside text would end it; the commit then publishes the typing).
inline void show(QObject *editor, const QString &value)
{
    if (editor && !composing(editor) && text(editor) != value)
        editor->setProperty("text", value);
}

} // namespace halvo::pages::editor
