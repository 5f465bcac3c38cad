#pragma once

#include <optional>
#include <string>

namespace halvo::shell {

class ShellStore;

// The quit check, run by the window's closing handler and by the Quit action alike. It saves;
// when edits are still not on disk (the save failed, or the library differs from the saved one)
// it answers the text the alert shows, even after the error alert was dismissed. None: quit now.
std::optional<std::string> quitQuestion(ShellStore *store);

// The alert's fixed texts.
inline constexpr const char *quitAlertTitle = "Zurire Halvo";
inline constexpr const char *quitGoBack = "返回 / Go back";
inline constexpr const char *quitAnyway = "退出 / Quit";
inline constexpr const char *quitUnsavedText = "尚未保存，请重试 / Not saved. Please retry";

} // namespace halvo::shell
