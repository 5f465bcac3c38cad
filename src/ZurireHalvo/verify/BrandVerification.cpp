#include "BrandVerification.h"

#include "Verification.h"

#include <QImage>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace halvo::verify {

using design::Appearance;

BrandColors BrandColors::of(const Palette &palette)
{
    return {palette.ink(),      palette.muted(),  palette.link(),        palette.completed(),  palette.warning(),
            palette.danger(),   palette.canvas(), palette.card(),        palette.navigation(), palette.button(),
            palette.selected(), palette.hover(),  palette.controlLine(), palette.editorInk()};
}

namespace {

const QString brandResource = QStringLiteral(":/halvo/ZurireMark.png");

double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

QString appearanceName(Appearance appearance)
{
    return appearance == Appearance::Dark ? QStringLiteral("dark") : QStringLiteral("light");
}

// Sets the shared palette back to the appearance it had on every way out.
struct RestoredAppearance {
    Palette &palette;
    Appearance before = palette.appearance();
    ~RestoredAppearance() { palette.setAppearance(before); }
};

} // namespace

QString shortestDecimal(double value)
{
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    QString decimal = QString::fromLatin1(text, int(end - text));
    if (std::isfinite(value) && !decimal.contains(u'.') && !decimal.contains(u'e'))
        decimal += QStringLiteral(".0");
    return decimal;
}

double BrandVerification::luminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double BrandVerification::contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString BrandVerification::failureIn(const QString &appearance, const BrandColors &c, double &minimum)
{
    const std::pair<const QColor *, const char *> texts[] = {{&c.ink, "ink"},         {&c.muted, "muted"},
                                                             {&c.link, "link"},       {&c.completed, "completed"},
                                                             {&c.warning, "warning"}, {&c.danger, "danger"}};
    const std::pair<const QColor *, const char *> surfaces[] = {{&c.canvas, "canvas"},         {&c.card, "card"},
                                                                {&c.navigation, "navigation"}, {&c.button, "button"},
                                                                {&c.selected, "selected"},     {&c.hover, "hover"}};
    QString failure;
    for (const auto &[text, textLabel] : texts) {
        for (const auto &[surface, surfaceLabel] : surfaces) {
            const double ratio = contrast(*text, *surface);
            minimum = std::min(minimum, ratio);
            if (ratio < 4.5)
                failure = appearance + QStringLiteral(": ") + QLatin1String(textLabel) + QStringLiteral(" on ")
                    + QLatin1String(surfaceLabel) + QStringLiteral(" = ") + shortestDecimal(ratio);
        }
    }
    if (contrast(c.canvas, c.ink) < 4.5)
        failure = QStringLiteral("Primary button contrast");
    if (contrast(c.controlLine, c.canvas) < 3.0 || contrast(c.controlLine, c.card) < 3.0)
        failure = QStringLiteral("Editable input boundary contrast");
    if (std::abs(luminance(c.editorInk) - luminance(c.ink)) > 0.001)
        failure = QStringLiteral("Editor text diverges from family ink");
    return failure;
}

void BrandVerification::run(const QString &brandImage, const ColorsIn &colorsIn)
{
    if (const QImage image(brandImage); image.isNull() || image.width() <= 0)
        throw Failure("Brand resource missing");
    for (Appearance appearance : {Appearance::Light, Appearance::Dark}) {
        const QString name = appearanceName(appearance);
        double minimum = std::numeric_limits<double>::infinity();
        const QString failure = failureIn(name, colorsIn(appearance), minimum);
        if (!failure.isEmpty())
            throw Failure(failure.toStdString());
        std::printf("PASS: %s brand text / interaction / status contrast minimum %.2f:1\n", qPrintable(name), minimum);
        std::fflush(stdout);
    }
}

void BrandVerification::run()
{
    Palette &palette = *Palette::instance();
    RestoredAppearance restore{palette};
    run(brandResource, [&palette](Appearance appearance) {
        palette.setAppearance(appearance);
        return BrandColors::of(palette);
    });
}

} // namespace halvo::verify
