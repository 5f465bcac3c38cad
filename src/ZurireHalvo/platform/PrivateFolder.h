#pragma once

#include <QString>

namespace halvo {

// The per-user place for the folders of verification runs: $XDG_RUNTIME_DIR when it is set,
// else the system's temporary folder (shared with other users).
QString privateRunPlace();

// The folder `name` in that place, made when missing (mode 0700). Throws std::runtime_error,
// naming the path, unless it is a real folder (no link) owned by this user, and, in the shared
// temporary folder, one with exactly mode 0700 (no one else can have made or entered it).
QString privateRunFolder(const QString &name);

} // namespace halvo
