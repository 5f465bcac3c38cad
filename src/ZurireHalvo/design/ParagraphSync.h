#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <utility>

namespace halvo::design {

// A selected range (UTF-16 location and length) clamped to a text of newLength code units.
std::pair<int, int> clampRange(int location, int length, int newLength);

// The paragraph breaks of a text as a text document sees them, in order: "\r\n", "\r", "\n",
// U+2029 (and the frame markers U+FDD0, U+FDD1, which a document also turns into breaks).
QStringList paragraphBreaks(const QString &text);
// The break forms of `after`, a document text ("\n" for each break) that an edit made from
// `before`, whose breaks had the forms `breaks`: breaks before and after the edited stretch keep
// their form, breaks inside it are "\n".
QStringList carryBreaks(const QString &before, const QStringList &breaks, const QString &after);

} // namespace halvo::design

// Keeps a TextEdit and a bound text in step without disturbing the person typing: an outside
// text is applied only when it differs and no input method is composing, with the selection
// clamped, the scroll position kept and the undo history cleared; after a width change of the
// focused editor the caret is revealed once, one event-loop turn later.
class ParagraphSync : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *editor READ editor WRITE setEditor NOTIFY editorChanged)
    Q_PROPERTY(QQuickItem *flickable READ flickable WRITE setFlickable NOTIFY flickableChanged)
    Q_PROPERTY(qreal lineSpacing READ lineSpacing WRITE setLineSpacing NOTIFY lineSpacingChanged)
    Q_PROPERTY(bool revealPending READ revealPending NOTIFY revealPendingChanged)
    // True while an outside text is being applied (the editor's own change signals then are not typing).
    Q_PROPERTY(bool applying READ applying CONSTANT)

public:
    using QObject::QObject;

    QQuickItem *editor() const { return m_editor; }
    void setEditor(QQuickItem *editor);
    QQuickItem *flickable() const { return m_flickable; }
    void setFlickable(QQuickItem *flickable);
    qreal lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(qreal spacing);
    bool revealPending() const { return m_revealPending; }
    bool applying() const { return m_applying; }

    // Applies a text from outside; answers whether the editor's text was replaced.
    Q_INVOKABLE bool synchronize(const QString &text);
    // The editor's text as typed: TextEdit.text turns no-break spaces into spaces, which would
    // rewrite untouched parts of a text on its first edit. The document knows one kind of
    // paragraph break; each break keeps the form it had in the applied text ("\r\n", "\r",
    // U+2029 ...), and a break the user makes reads as "\n".
    Q_INVOKABLE QString editorText();
    // Whether an input method is composing in the editor.
    Q_INVOKABLE bool composing() const;
    // Called on every width change of the editor's viewport.
    Q_INVOKABLE void viewportWidthChanged(qreal oldWidth, qreal newWidth);
    // Scrolls the flickable so that the caret is visible.
    Q_INVOKABLE void revealCaret();
    // Gives every paragraph the editor's line spacing (also done after each replacement).
    Q_INVOKABLE void applyLineSpacing();
    // Clears the editor's undo and redo history.
    Q_INVOKABLE void clearUndo();

Q_SIGNALS:
    void editorChanged();
    void flickableChanged();
    void lineSpacingChanged();
    void revealPendingChanged();

private:
    class QTextDocument *document() const;
    void setRevealPending(bool pending);

    QString documentText() const;

    QPointer<QQuickItem> m_editor;
    // The document's text when last read ("\n" for every break) and the form of each of its
    // breaks in the text it stands for.
    QString m_shown;
    QStringList m_breaks;
    QPointer<QQuickItem> m_flickable;
    qreal m_lineSpacing = 5;
    bool m_revealPending = false;
    bool m_applying = false;
};
