#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace halvo::design {

enum class Appearance { Light, Dark };

// The fifteen named colours of the interface.
enum class ColorRole {
    Ink,
    Canvas,
    Card,
    Rule,
    ControlLine,
    Navigation,
    Button,
    Hover,
    Selected,
    Muted,
    Tint,
    Completed,
    Link,
    Danger,
    Warning
};

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};

struct ColorEntry {
    ColorRole role;
    std::string_view name; // property name as QML sees it
    Rgb light;
    Rgb dark;
};

const std::array<ColorEntry, 15> &colorTable();
Rgb colorValue(ColorRole role, Appearance appearance);
// The editor's ink: same values as ink, built separately for text views.
Rgb editorInkValue(Appearance appearance);
QColor toQColor(Rgb rgb);

// WCAG relative luminance in sRGB and the contrast ratio of two colours.
double relativeLuminance(Rgb rgb);
double contrastRatio(Rgb a, Rgb b);

struct ContrastFailure {
    std::string_view rule;
    ColorRole foreground;
    ColorRole background;
    Appearance appearance;
    double value;
};
// Every violated contrast rule of the palette, in both appearances (empty when it holds).
std::vector<ContrastFailure> contrastFailures();

// Appearance setting ("light", "dark", anything else = follow the system) resolved against what
// the desktop reports: the portal's colour scheme (1 dark, 2 light, 0 or absent none), then the
// lightness of the system window colour, then light.
Appearance resolveAppearance(std::string_view setting, int portalColorScheme, int systemWindowLightness);

} // namespace halvo::design

// The palette colours of the current appearance. Bindings re-evaluate when the appearance
// changes, so nothing is rebuilt. QML knows it as HalvoPalette: QtQuick has a type of its own
// named Palette, and which of the two an unqualified name finds is not dependable.
class Palette : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(HalvoPalette)
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY changed)
    Q_PROPERTY(QColor ink READ ink NOTIFY changed)
    Q_PROPERTY(QColor canvas READ canvas NOTIFY changed)
    Q_PROPERTY(QColor card READ card NOTIFY changed)
    Q_PROPERTY(QColor rule READ rule NOTIFY changed)
    Q_PROPERTY(QColor controlLine READ controlLine NOTIFY changed)
    Q_PROPERTY(QColor navigation READ navigation NOTIFY changed)
    Q_PROPERTY(QColor button READ button NOTIFY changed)
    Q_PROPERTY(QColor hover READ hover NOTIFY changed)
    Q_PROPERTY(QColor selected READ selected NOTIFY changed)
    Q_PROPERTY(QColor muted READ muted NOTIFY changed)
    Q_PROPERTY(QColor tint READ tint NOTIFY changed)
    Q_PROPERTY(QColor completed READ completed NOTIFY changed)
    Q_PROPERTY(QColor link READ link NOTIFY changed)
    Q_PROPERTY(QColor danger READ danger NOTIFY changed)
    Q_PROPERTY(QColor warning READ warning NOTIFY changed)
    Q_PROPERTY(QColor editorInk READ editorInk NOTIFY changed)

public:
    // No default constructor: QML must use create(), so QML and C++ share one instance.
    explicit Palette(QObject *parent);
    // The one instance QML and C++ share (created on first use, lives with the application).
    static Palette *instance();
    static Palette *create(class QQmlEngine *, class QJSEngine *);

    bool dark() const { return m_appearance == halvo::design::Appearance::Dark; }
    void setDark(bool dark);
    halvo::design::Appearance appearance() const { return m_appearance; }
    void setAppearance(halvo::design::Appearance appearance);

    QColor color(halvo::design::ColorRole role) const;
    QColor ink() const { return color(halvo::design::ColorRole::Ink); }
    QColor canvas() const { return color(halvo::design::ColorRole::Canvas); }
    QColor card() const { return color(halvo::design::ColorRole::Card); }
    QColor rule() const { return color(halvo::design::ColorRole::Rule); }
    QColor controlLine() const { return color(halvo::design::ColorRole::ControlLine); }
    QColor navigation() const { return color(halvo::design::ColorRole::Navigation); }
    QColor button() const { return color(halvo::design::ColorRole::Button); }
    QColor hover() const { return color(halvo::design::ColorRole::Hover); }
    QColor selected() const { return color(halvo::design::ColorRole::Selected); }
    QColor muted() const { return color(halvo::design::ColorRole::Muted); }
    QColor tint() const { return color(halvo::design::ColorRole::Tint); }
    QColor completed() const { return color(halvo::design::ColorRole::Completed); }
    QColor link() const { return color(halvo::design::ColorRole::Link); }
    QColor danger() const { return color(halvo::design::ColorRole::Danger); }
    QColor warning() const { return color(halvo::design::ColorRole::Warning); }
    QColor editorInk() const;

    // Applies an appearance setting ("light", "dark", "system") using the desktop's report.
    Q_INVOKABLE void applySetting(const QString &setting);
    // The desktop's colour scheme (0 none, 1 dark, 2 light); re-applies a "system" setting.
    void setDesktopColorScheme(int scheme);

Q_SIGNALS:
    void changed();

private:
    halvo::design::Appearance m_appearance = halvo::design::Appearance::Light;
    QString m_setting = QStringLiteral("light");
    int m_desktopScheme = 0;
};
