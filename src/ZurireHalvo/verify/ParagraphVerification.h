#pragma once

#include <QByteArray>

namespace halvo::verify {

// The paragraph editor keeps what is typed where it was typed: a refresh from the bound text never
// moves the caret, loses a selection or breaks into an input method's composition, a committed
// composition is published, and an empty or resized editor can be clicked over its whole height.
struct ParagraphVerification {
    // Checks the design system's paragraph editor.
    static void run();
    // The same checks on editors made from a host component: an item sized by width and height,
    // with `bound` (the text it publishes to and is refreshed from), `editor` (its TextEdit) and
    // `refresh(text)` (what any model update does).
    static void run(const QByteArray &hostQml);
    static const QByteArray &standardHost();
};

} // namespace halvo::verify
