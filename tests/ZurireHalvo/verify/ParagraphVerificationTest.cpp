#include "ParagraphVerification.h"
#include "RunOutcome.h"

#include <gtest/gtest.h>

using halvo::verify::ParagraphVerification;

namespace {

halvo::test::RunOutcome runOn(const QByteArray &host)
{
    return halvo::test::outcomeOf([&] { ParagraphVerification::run(host); });
}

// The standard host with one line replaced.
QByteArray withLine(const char *line, const char *replacement)
{
    QByteArray host = ParagraphVerification::standardHost();
    EXPECT_TRUE(host.contains(line)) << line;
    return host.replace(line, replacement);
}

} // namespace

TEST(ParagraphEditorRun, TheDesignEditorKeepsTypingWhereItWasTyped)
{
    testing::internal::CaptureStdout();
    ASSERT_NO_THROW(ParagraphVerification::run());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "PASS: paragraph middle insertion, selection, refresh, IME composition and empty-editor hit area\n");
}

TEST(ParagraphEditorRun, AnEditorThatBreaksAGuaranteeFailsWithIt)
{
    const char *refresh = "function refresh(value) { sync.synchronize(value) }";
    const struct {
        const char *name;
        QByteArray host;
        const char *failure;
    } cases[] = {
        {"typing is not published", withLine("onTextEdited: typed => bound = typed", ""),
         "Paragraph edits not published"},
        {"a refresh puts the caret at the end",
         withLine(refresh, "function refresh(value) { sync.synchronize(value); editor.cursorPosition = editor.length }"),
         "Autosave moved paragraph caret"},
        {"a refresh restores the caret in characters, not UTF-16 units",
         withLine(refresh, "function refresh(value) { const at = editor.text.slice(0, editor.cursorPosition)"
                           ".replace(/[\\uD800-\\uDBFF][\\uDC00-\\uDFFF]/g, '_').length;"
                           " sync.synchronize(value); editor.cursorPosition = at }"),
         "Autosave moved paragraph caret"},
        {"a refresh drops the selection",
         withLine(refresh, "function refresh(value) { const at = editor.cursorPosition; sync.synchronize(value);"
                           " editor.cursorPosition = at }"),
         "Refresh lost selection"},
        {"a refresh replaces the text while composing",
         withLine(refresh, "function refresh(value) { if (editor.text !== value) editor.text = value }"),
         "Refresh interrupted IME"},
        {"the change a composition commits is dropped",
         withLine("onTextEdited: typed => bound = typed",
                  "property bool afterComposition: false\n"
                  "    Connections { target: editor; function onInputMethodComposingChanged() { if (editor.inputMethodComposing) afterComposition = true } }\n"
                  "    onTextEdited: typed => { if (afterComposition) afterComposition = false; else bound = typed }"),
         "IME commit not saved"},
        {"the editor is only as tall as its text",
         withLine("editable: true", "editable: true\n    Component.onCompleted: editor.height = Qt.binding(() => editor.implicitHeight)"),
         "Empty paragraph has no full-height click target"},
        {"the editor keeps its first height",
         withLine("editable: true", "editable: true\n    Component.onCompleted: editor.height = height"),
         "Resized paragraph lost its click target"},
        {"the host cannot be built", withLine("ParagraphEditor {", "NoSuchEditor {"),
         "Paragraph editor could not be built"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto [output, failure] = runOn(c.host);
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(output, "");
    }
}
