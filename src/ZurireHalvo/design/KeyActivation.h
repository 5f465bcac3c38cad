#pragma once

namespace halvo::design {

// Installs the keys every window answers (call once, after the QGuiApplication exists):
// - Return and Enter press the focused button, as Space does;
// - F10, or Alt pressed and released alone, opens the window's menu bar at its first menu
//   (the arrow keys then move through the menus and their entries).
void installKeyActivation();

} // namespace halvo::design
