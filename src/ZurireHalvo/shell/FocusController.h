#pragma once

#include <QPointer>
#include <QQuickWindow>

#include <optional>

namespace halvo::shell {

// Ends the text edit of a window, as the store asks before an action that needs it ended:
// none when the window is not the focus window, false (refused) while an input method composes
// in the focused item, else the focus moves to the window's content item, which commits what
// the focused field holds, and true.
class FocusController {
public:
    explicit FocusController(QQuickWindow *window) : m_window(window) { }
    std::optional<bool> endEditing() const;

private:
    QPointer<QQuickWindow> m_window;
};

} // namespace halvo::shell
