#include "ParagraphVerification.h"

#include "RunSupport.h"

#include "DesignSetup.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QUrl>

#include <cstdio>
#include <memory>

namespace halvo::verify {

namespace {

// Sixty paragraphs, each with one character outside the basic plane.
QString fixtureText()
{
    QStringList paragraphs;
    for (int i = 1; i <= 60; ++i)
        paragraphs.append(QStringLiteral("第%1段：中文长文字 📝，中间修改后还要继续输入。").arg(i));
    return paragraphs.join(QStringLiteral("\n\n"));
}

// One editor made from the host component, with the calls the rows make on it.
class Host {
public:
    Host(QQmlComponent &component, const QString &bound, qreal width, qreal height)
    {
        m_item.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            {{QStringLiteral("bound"), bound}, {QStringLiteral("width"), width}, {QStringLiteral("height"), height}})));
        check(m_item != nullptr, "Paragraph editor could not be built");
        m_editor = m_item->property("editor").value<QQuickItem *>();
        check(m_editor != nullptr, "Paragraph editor could not be built");
    }

    QString bound() const { return m_item->property("bound").toString(); }
    QString shown() const { return m_editor->property("text").toString(); }
    std::pair<int, int> selection() const
    {
        const int start = m_editor->property("selectionStart").toInt();
        return {start, m_editor->property("selectionEnd").toInt() - start};
    }
    bool composing() const { return m_editor->property("inputMethodComposing").toBool(); }
    void select(int location, int length)
    {
        QMetaObject::invokeMethod(m_editor, "select", Q_ARG(int, location), Q_ARG(int, location + length));
    }
    void refresh(const QString &text) { QMetaObject::invokeMethod(m_item.get(), "refresh", Q_ARG(QVariant, text)); }
    // Typing (and an input method's commit) replaces the selection or the composition.
    void insert(const QString &text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(m_editor, &event);
    }
    void compose(const QString &marked, int caret)
    {
        QInputMethodEvent event(marked, {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, caret, 1)});
        QCoreApplication::sendEvent(m_editor, &event);
    }
    void resize(qreal width, qreal height) { m_item->setSize({width, height}); }
    // Whether the editor reaches down the whole visible height.
    bool fillsViewport() const
    {
        m_item->ensurePolished();
        m_editor->ensurePolished();
        return m_editor->height() >= m_item->height();
    }

private:
    std::unique_ptr<QQuickItem> m_item;
    QQuickItem *m_editor = nullptr;
};

void editingRows(QQmlComponent &component)
{
    Host host(component, fixtureText(), 400, 200);
    const int anchor = int(host.shown().indexOf(QStringLiteral("第30段"))) + 4;

    host.select(anchor, 0);
    host.insert(QStringLiteral("修改"));
    const auto typedCaret = host.selection();
    check(host.bound() == host.shown(), "Paragraph edits not published");
    for (int i = 0; i < 5; ++i)
        host.refresh(host.bound());
    check(host.selection() == typedCaret, "Autosave moved paragraph caret");
    host.insert(QStringLiteral("继续"));
    check(host.shown().contains(QStringLiteral("第30段修改继续")), "Middle typing appended at end");

    host.select(anchor, 2);
    host.refresh(host.bound());
    check(host.selection() == std::pair(anchor, 2), "Refresh lost selection");
    host.insert(QStringLiteral("替换"));
    check(host.shown().contains(QStringLiteral("第30段替换继续")), "Middle replacement failed");

    host.select(anchor, 0);
    host.compose(QStringLiteral("zhong"), 5);
    const QString beforeRefresh = host.shown();
    host.refresh(QStringLiteral("stale snapshot"));
    check(host.composing() && host.shown() == beforeRefresh, "Refresh interrupted IME");
    host.insert(QStringLiteral("中"));
    check(!host.composing() && host.bound() == host.shown(), "IME commit not saved");
    host.refresh(host.bound());
    host.insert(QStringLiteral("文"));
    check(host.shown().contains(QStringLiteral("第30段中文替换继续")), "Chinese commit lost insertion point");

    host.refresh(QStringLiteral("短文"));
    check(host.selection().first <= 2, "External replacement left invalid selection");
}

void clickTargetRows(QQmlComponent &component)
{
    Host host(component, QString(), 420, 180);
    check(host.fillsViewport(), "Empty paragraph has no full-height click target");
    host.resize(300, 220);
    check(host.fillsViewport(), "Resized paragraph lost its click target");
}

} // namespace

const QByteArray &ParagraphVerification::standardHost()
{
    static const QByteArray qml = R"(
import QtQuick
import Halvo.Design
ParagraphEditor {
    property string bound
    editable: true
    text: bound
    onTextEdited: typed => bound = typed
    function refresh(value) { sync.synchronize(value) }
}
)";
    return qml;
}

void ParagraphVerification::run(const QByteArray &hostQml)
{
    QQmlEngine engine;
    design::initialiseEngine(engine);
    QQmlComponent component(&engine);
    component.setData(hostQml, QUrl(QStringLiteral("qrc:/halvo/verify/ParagraphHost.qml")));
    check(component.isReady(), "Paragraph editor could not be built");
    editingRows(component);
    clickTargetRows(component);
    std::printf("PASS: paragraph middle insertion, selection, refresh, IME composition and empty-editor hit area\n");
    std::fflush(stdout);
}

void ParagraphVerification::run() { run(standardHost()); }

} // namespace halvo::verify
