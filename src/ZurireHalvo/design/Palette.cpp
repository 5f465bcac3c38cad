#include "Palette.h"

#include <QGuiApplication>
#include <QPalette>
#include <QQmlEngine>

#include <cmath>

namespace halvo::design {

namespace {
constexpr Rgb hex(std::uint32_t v)
{
    return Rgb{std::uint8_t(v >> 16), std::uint8_t((v >> 8) & 0xff), std::uint8_t(v & 0xff)};
}

double linearise(std::uint8_t channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
} // namespace

const std::array<ColorEntry, 15> &colorTable()
{
    static const std::array<ColorEntry, 15> table{{
        {ColorRole::Ink, "ink", hex(0x29342D), hex(0xEEF0E8)},
        {ColorRole::Canvas, "canvas", hex(0xF6F4EE), hex(0x20231F)},
        {ColorRole::Card, "card", hex(0xFEFDF9), hex(0x292D28)},
        {ColorRole::Rule, "rule", hex(0xD8DCD3), hex(0x4B5348)},
        {ColorRole::ControlLine, "controlLine", hex(0x7B8474), hex(0x7B8474)},
        {ColorRole::Navigation, "navigation", hex(0xEEEFE9), hex(0x252923)},
        {ColorRole::Button, "button", hex(0xE6EAE1), hex(0x373F34)},
        {ColorRole::Hover, "hover", hex(0xE6EAE1), hex(0x424B3E)},
        {ColorRole::Selected, "selected", hex(0xE6EBDD), hex(0x3E4A39)},
        {ColorRole::Muted, "muted", hex(0x626A63), hex(0xBDC5B7)},
        {ColorRole::Tint, "tint", hex(0xEEEFE9), hex(0x30372D)},
        {ColorRole::Completed, "completed", hex(0x38634A), hex(0xAFD0B4)},
        {ColorRole::Link, "link", hex(0x3F4A42), hex(0xC0CFB6)},
        {ColorRole::Danger, "danger", hex(0xA1443C), hex(0xEDABA0)},
        {ColorRole::Warning, "warning", hex(0x805D23), hex(0xE0C38D)},
    }};
    return table;
}

Rgb colorValue(ColorRole role, Appearance appearance)
{
    const ColorEntry &entry = colorTable()[static_cast<std::size_t>(role)];
    return appearance == Appearance::Dark ? entry.dark : entry.light;
}

Rgb editorInkValue(Appearance appearance) { return appearance == Appearance::Dark ? hex(0xEEF0E8) : hex(0x29342D); }

QColor toQColor(Rgb rgb) { return QColor(rgb.r, rgb.g, rgb.b); }

double relativeLuminance(Rgb rgb)
{
    return 0.2126 * linearise(rgb.r) + 0.7152 * linearise(rgb.g) + 0.0722 * linearise(rgb.b);
}

double contrastRatio(Rgb a, Rgb b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<ContrastFailure> contrastFailures()
{
    using R = ColorRole;
    std::vector<ContrastFailure> failures;
    for (Appearance appearance : {Appearance::Light, Appearance::Dark}) {
        auto check = [&](std::string_view rule, R fg, R bg, double minimum) {
            const double value = contrastRatio(colorValue(fg, appearance), colorValue(bg, appearance));
            if (value < minimum)
                failures.push_back({rule, fg, bg, appearance, value});
        };
        for (R fg : {R::Ink, R::Muted, R::Link, R::Completed, R::Warning, R::Danger})
            for (R bg : {R::Canvas, R::Card, R::Navigation, R::Button, R::Selected, R::Hover})
                check("text on surfaces", fg, bg, 4.5);
        check("primary button", R::Canvas, R::Ink, 4.5);
        check("editable input boundary", R::ControlLine, R::Canvas, 3.0);
        check("editable input boundary", R::ControlLine, R::Card, 3.0);
        const double editorGap = std::abs(relativeLuminance(editorInkValue(appearance))
                                          - relativeLuminance(colorValue(R::Ink, appearance)));
        if (editorGap > 0.001)
            failures.push_back({"editor text", R::Ink, R::Ink, appearance, editorGap});
    }
    return failures;
}

Appearance resolveAppearance(std::string_view setting, int portalColorScheme, int systemWindowLightness)
{
    if (setting == "light")
        return Appearance::Light;
    if (setting == "dark")
        return Appearance::Dark;
    if (portalColorScheme == 1)
        return Appearance::Dark;
    if (portalColorScheme == 2)
        return Appearance::Light;
    if (systemWindowLightness >= 0 && systemWindowLightness < 128)
        return Appearance::Dark;
    return Appearance::Light;
}

} // namespace halvo::design

using namespace halvo::design;

Palette::Palette(QObject *parent) : QObject(parent) { }

Palette *Palette::instance()
{
    static Palette *palette = [] {
        auto *p = new Palette(QCoreApplication::instance());
        QJSEngine::setObjectOwnership(p, QJSEngine::CppOwnership);
        return p;
    }();
    return palette;
}

Palette *Palette::create(QQmlEngine *, QJSEngine *) { return instance(); }

void Palette::setDark(bool dark)
{
    m_setting = dark ? QStringLiteral("dark") : QStringLiteral("light"); // as explicit as applySetting
    setAppearance(dark ? Appearance::Dark : Appearance::Light);
}

void Palette::setAppearance(Appearance appearance)
{
    if (appearance == m_appearance)
        return;
    m_appearance = appearance;
    Q_EMIT changed();
}

QColor Palette::color(ColorRole role) const { return toQColor(colorValue(role, m_appearance)); }

QColor Palette::editorInk() const { return toQColor(editorInkValue(m_appearance)); }

void Palette::applySetting(const QString &setting)
{
    m_setting = setting;
    int lightness = -1;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        lightness = QGuiApplication::palette().color(QPalette::Window).lightness();
    setAppearance(resolveAppearance(setting.toStdString(), m_desktopScheme, lightness));
}

void Palette::setDesktopColorScheme(int scheme)
{
    if (scheme == m_desktopScheme)
        return;
    m_desktopScheme = scheme;
    applySetting(m_setting);
}
