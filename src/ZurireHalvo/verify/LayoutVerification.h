#pragma once

#include <QByteArray>

namespace halvo::verify {

// The fixed page headings stay short whatever their text, so that a long bilingual title never
// pushes the editing area out of a window, and the search page's layout, empty or with results,
// fits a compact window in both languages, narrow and wide.
struct LayoutVerification {
    // The components measured: each takes its properties by name and its width. The headings
    // report the height they need as their implicit height; the search page (given `query`) is
    // measured from its results list, the child named "search-results": the list's top plus its
    // whole content height.
    struct Hosts {
        QByteArray pageHeading;
        QByteArray workspaceHeading;
        QByteArray searchPage;
    };

    // Measures the design system's headings and the search page over a new store.
    static void run();
    static void run(const Hosts &hosts);
    static Hosts standardHosts();
};

} // namespace halvo::verify
