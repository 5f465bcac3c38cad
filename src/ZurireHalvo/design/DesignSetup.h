#pragma once

class QQmlEngine;

namespace halvo::design {

// Call once after the QGuiApplication exists, before any QML is loaded: registers the Inter
// faces and the Chinese substitution, and makes the Basic controls style the default.
void initialiseApplication();

// Call for every QML engine: installs the "image://halvo/..." tinted-glyph provider and the
// import path of the compiled-in QML modules.
void initialiseEngine(QQmlEngine &engine);

} // namespace halvo::design
