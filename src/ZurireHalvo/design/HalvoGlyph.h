#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QQuickImageProvider>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <optional>
#include <string_view>

namespace halvo::design {

// The sixteen line icons of the shell, in declaration order; the raw value is the file stem.
enum class Glyph {
    Library,
    Search,
    Calendar,
    Settings,
    Back,
    Next,
    Home,
    Updates,
    Undo,
    Save,
    More,
    Add,
    ReturnToShot,
    Schedule,
    Shot,
    Export
};

struct GlyphEntry {
    Glyph glyph;
    std::string_view caseName;
    std::string_view rawValue;
};

const std::array<GlyphEntry, 16> &glyphTable();
std::string_view rawValue(Glyph glyph);
std::optional<Glyph> glyphFromRawValue(std::string_view raw);
// Platform symbol name to shell glyph, by exact comparison.
std::optional<Glyph> semanticGlyph(std::string_view symbolName);

// Resource paths of the artwork (inside the application's resources).
QString glyphResourcePath(std::string_view rawValue); // ":/halvo/glyphs/halvo-<stem>.svg"
QString symbolResourcePath(std::string_view symbolName); // ":/halvo/glyphs/symbol-<name>.svg"

// Renders an SVG's shape filled with one colour (alpha mask x colour); a null image when the
// file is missing or unreadable.
QImage renderTinted(const QString &svgPath, QSize size, const QColor &color);
// The same for a bitmap: only its alpha counts.
QImage tintedBitmap(const QString &path, QSize size, const QColor &color);

// "image://halvo/glyph/<stem>/<rrggbb>", "image://halvo/symbol/<name>/<rrggbb>" and
// "image://halvo/brand/ZurireMark/<rrggbb>" (the brand picture ":/halvo/ZurireMark.png"). A symbol
// name without its own artwork falls back to the shell glyph it translates to.
class TintedGlyphProvider : public QQuickImageProvider {
public:
    TintedGlyphProvider();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

} // namespace halvo::design

// QML singleton: glyph look-ups and the image source of a tinted glyph.
class HalvoGlyph : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // Case names ("library", "back", ...) in declaration order.
    Q_INVOKABLE QStringList allGlyphs() const;
    Q_INVOKABLE QString rawValue(const QString &glyph) const;
    // The case name for a raw value ("check" -> "save"), or "" for none.
    Q_INVOKABLE QString fromRawValue(const QString &raw) const;
    // The case name for a platform symbol name, or "" for none.
    Q_INVOKABLE QString semantic(const QString &symbolName) const;
    Q_INVOKABLE QString glyphSource(const QString &glyph, const QColor &color) const;
    Q_INVOKABLE QString symbolSource(const QString &symbolName, const QColor &color) const;
    Q_INVOKABLE QString brandSource(const QColor &color) const;
};
