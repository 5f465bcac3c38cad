#include "ParagraphSync.h"

#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace halvo::design {

std::pair<int, int> clampRange(int location, int length, int newLength)
{
    const int loc = std::clamp(location, 0, std::max(newLength, 0));
    const int len = std::clamp(length, 0, std::max(newLength - loc, 0));
    return {loc, len};
}

QStringList paragraphBreaks(const QString &text)
{
    QStringList breaks;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            breaks << QStringLiteral("\r\n");
            ++i;
        } else if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xfdd0)
                   || c == QChar(0xfdd1)) {
            breaks << QString(c);
        }
    }
    return breaks;
}

QStringList carryBreaks(const QString &before, const QStringList &breaks, const QString &after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before.at(prefix) == after.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
        ++suffix;
    const qsizetype kept = before.left(prefix).count(u'\n');
    const qsizetype keptAtEnd = before.right(suffix).count(u'\n');
    const qsizetype typed = after.count(u'\n') - kept - keptAtEnd;
    if (breaks.size() != before.count(u'\n') || typed < 0)
        return QStringList(after.count(u'\n'), QStringLiteral("\n"));
    QStringList carried = breaks.mid(0, kept);
    for (qsizetype i = 0; i < typed; ++i)
        carried << QStringLiteral("\n");
    carried << breaks.mid(breaks.size() - keptAtEnd);
    return carried;
}

} // namespace halvo::design

void ParagraphSync::setEditor(QQuickItem *editor)
{
    if (editor == m_editor)
        return;
    m_editor = editor;
    applyLineSpacing();
    Q_EMIT editorChanged();
}

void ParagraphSync::setFlickable(QQuickItem *flickable)
{
    if (flickable == m_flickable)
        return;
    m_flickable = flickable;
    Q_EMIT flickableChanged();
}

void ParagraphSync::setLineSpacing(qreal spacing)
{
    if (qFuzzyCompare(spacing, m_lineSpacing))
        return;
    m_lineSpacing = spacing;
    applyLineSpacing();
    Q_EMIT lineSpacingChanged();
}

QTextDocument *ParagraphSync::document() const
{
    if (!m_editor)
        return nullptr;
    auto *quickDocument = m_editor->property("textDocument").value<QQuickTextDocument *>();
    return quickDocument ? quickDocument->textDocument() : nullptr;
}

bool ParagraphSync::composing() const
{
    if (!m_editor)
        return false;
    return m_editor->property("inputMethodComposing").toBool()
        || !m_editor->property("preeditText").toString().isEmpty();
}

QString ParagraphSync::documentText() const
{
    QTextDocument *doc = document();
    if (!doc)
        return m_editor ? m_editor->property("text").toString() : QString();
    QString raw = doc->toRawText();
    raw.replace(QChar::ParagraphSeparator, u'\n');
    return raw;
}

QString ParagraphSync::editorText()
{
    const QString shown = documentText();
    if (shown != m_shown) {
        m_breaks = halvo::design::carryBreaks(m_shown, m_breaks, shown);
        m_shown = shown;
    }
    if (m_breaks.size() != shown.count(u'\n'))
        return shown;
    QString text;
    text.reserve(shown.size() + m_breaks.size());
    qsizetype next = 0;
    for (QChar c : shown) {
        if (c == u'\n')
            text += m_breaks.at(next++);
        else
            text += c;
    }
    return text;
}

bool ParagraphSync::synchronize(const QString &text)
{
    if (!m_editor)
        return false;
    if (editorText() == text)
        return false;
    if (composing())
        return false; // the next update after the commit brings them together

    const int start = m_editor->property("selectionStart").toInt();
    const int end = m_editor->property("selectionEnd").toInt();
    const int cursor = m_editor->property("cursorPosition").toInt();
    const bool cursorAtStart = end > start && cursor == start;
    const bool hadFlickable = !m_flickable.isNull();
    const qreal contentX = hadFlickable ? m_flickable->property("contentX").toReal() : 0;
    const qreal contentY = hadFlickable ? m_flickable->property("contentY").toReal() : 0;

    m_applying = true;
    m_editor->setProperty("text", text);
    m_shown = documentText();
    m_breaks = halvo::design::paragraphBreaks(text);
    if (m_breaks.size() != m_shown.count(u'\n'))
        m_breaks = QStringList(m_shown.count(u'\n'), QStringLiteral("\n"));
    applyLineSpacing();

    const auto [loc, len] = halvo::design::clampRange(start, end - start, int(text.size()));
    if (cursorAtStart)
        QMetaObject::invokeMethod(m_editor, "select", Q_ARG(int, loc + len), Q_ARG(int, loc));
    else
        QMetaObject::invokeMethod(m_editor, "select", Q_ARG(int, loc), Q_ARG(int, loc + len));

    clearUndo(); // typing undo never reaches back across an outside replacement
    m_applying = false;

    if (hadFlickable && m_flickable) {
        m_editor->ensurePolished();
        // Back to the remembered origin, as far as the new text reaches: a shorter text is never
        // left scrolled past its end (the view would look empty and could not be scrolled back).
        auto within = [this](qreal value, const char *origin, const char *content, qreal viewport) {
            const qreal start = m_flickable->property(origin).toReal();
            const qreal end = start + std::max<qreal>(0, m_flickable->property(content).toReal() - viewport);
            return std::clamp(value, start, end);
        };
        m_flickable->setProperty("contentX", within(contentX, "originX", "contentWidth", m_flickable->width()));
        m_flickable->setProperty("contentY", within(contentY, "originY", "contentHeight", m_flickable->height()));
    }
    return true;
}

void ParagraphSync::clearUndo()
{
    if (QTextDocument *doc = document())
        doc->clearUndoRedoStacks();
}

void ParagraphSync::applyLineSpacing()
{
    QTextDocument *doc = document();
    if (!doc)
        return;
    const bool wasApplying = m_applying;
    m_applying = true; // the editor announces format changes as text changes
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false); // formatting is not an edit the user can undo
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (format.lineHeightType() == QTextBlockFormat::LineDistanceHeight
            && qFuzzyCompare(format.lineHeight(), m_lineSpacing))
            continue;
        format.setLineHeight(m_lineSpacing, QTextBlockFormat::LineDistanceHeight);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
    cursor.endEditBlock();
    doc->setUndoRedoEnabled(undo);
    m_applying = wasApplying;
}

void ParagraphSync::setRevealPending(bool pending)
{
    if (pending == m_revealPending)
        return;
    m_revealPending = pending;
    Q_EMIT revealPendingChanged();
}

void ParagraphSync::viewportWidthChanged(qreal oldWidth, qreal newWidth)
{
    if (std::abs(newWidth - oldWidth) <= 0.5 || m_revealPending || !m_editor)
        return;
    if (!m_editor->hasActiveFocus() || composing())
        return;
    setRevealPending(true);
    QPointer<ParagraphSync> self(this);
    QPointer<QQuickItem> editor(m_editor);
    QTimer::singleShot(0, this, [self, editor] {
        if (!self)
            return;
        self->setRevealPending(false);
        if (!editor || editor != self->m_editor || !editor->hasActiveFocus() || self->composing())
            return;
        self->revealCaret();
    });
}

void ParagraphSync::revealCaret()
{
    if (!m_editor || !m_flickable)
        return;
    m_editor->ensurePolished();
    const QRectF caret = m_editor->property("cursorRectangle").toRectF().translated(m_editor->x(), m_editor->y());
    const qreal viewport = m_flickable->height();
    const qreal contentY = m_flickable->property("contentY").toReal();
    qreal target = contentY;
    if (caret.top() < contentY)
        target = caret.top();
    else if (caret.bottom() > contentY + viewport)
        target = caret.bottom() - viewport;
    if (!qFuzzyCompare(target + 1, contentY + 1))
        m_flickable->setProperty("contentY", std::max<qreal>(0, target));
}
