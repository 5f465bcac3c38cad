#pragma once

#include <QByteArray>

namespace halvo::verify {

// The fixed page headings stay short whatever their text, so that a long bilingual title never
// pushes the editing area out of a window.
struct LayoutVerification {
    // The components measured: each takes its properties by name and its width, and reports the
    // height it needs as its implicit height.
    struct Hosts {
        QByteArray pageHeading;
        QByteArray workspaceHeading;
    };

    // Measures the design system's headings.
    static void run();
    static void run(const Hosts &hosts);
    static Hosts standardHosts();
};

} // namespace halvo::verify
