#pragma once

#include "Palette.h"

#include <QColor>
#include <QString>

#include <functional>

namespace halvo::verify {

// The shortest decimal text that reads back as the same number, with ".0" on whole numbers.
QString shortestDecimal(double value);

// The colours the legibility checks read in one appearance.
struct BrandColors {
    QColor ink, muted, link, completed, warning, danger;
    QColor canvas, card, navigation, button, selected, hover;
    QColor controlLine, editorInk;

    static BrandColors of(const Palette &palette);
};

// The brand picture is present, and in both appearances every text colour is legible on every
// surface, the primary button and the input boundary stand out, and the editor writes in ink.
struct BrandVerification {
    using ColorsIn = std::function<BrandColors(design::Appearance)>;

    // Checks the shared palette, switched to each appearance and set back on every way out.
    static void run();
    // The same checks on a given picture and colour source, for any palette.
    static void run(const QString &brandImage, const ColorsIn &colorsIn);

    static double luminance(const QColor &color);
    static double contrast(const QColor &a, const QColor &b);
    // Every check of one appearance: the last broken one's text, or empty; the smallest
    // text-on-surface ratio goes to minimum.
    static QString failureIn(const QString &appearance, const BrandColors &colors, double &minimum);
};

} // namespace halvo::verify
