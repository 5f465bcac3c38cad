#pragma once

class QQmlEngine;

namespace halvo::design {

// Call once after the QGuiApplication exists, before any QML is loaded: registers the Inter
// faces and the Chinese substitution, and makes the Basic controls style the default.
void initialiseApplication();

// For the interactive window: follow the desktop's colour scheme (for the "system" appearance)
// and its animation setting (the system half of the reduce-motion switch) through the portal.
void followDesktop();

// Call for every QML engine: installs the "image://halvo/..." tinted-glyph provider and the
// import path of the compiled-in QML modules.
void initialiseEngine(QQmlEngine &engine);

} // namespace halvo::design
