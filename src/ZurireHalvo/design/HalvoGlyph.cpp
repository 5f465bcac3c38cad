#include "HalvoGlyph.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace halvo::design {

const std::array<GlyphEntry, 16> &glyphTable()
{
    static const std::array<GlyphEntry, 16> table{{
        {Glyph::Library, "library", "notebook-pen"},
        {Glyph::Search, "search", "search"},
        {Glyph::Calendar, "calendar", "calendar-days"},
        {Glyph::Settings, "settings", "settings"},
        {Glyph::Back, "back", "arrow-left"},
        {Glyph::Next, "next", "arrow-right"},
        {Glyph::Home, "home", "house"},
        {Glyph::Updates, "updates", "bell"},
        {Glyph::Undo, "undo", "undo-2"},
        {Glyph::Save, "save", "check"},
        {Glyph::More, "more", "ellipsis"},
        {Glyph::Add, "add", "plus"},
        {Glyph::ReturnToShot, "returnToShot", "corner-up-left"},
        {Glyph::Schedule, "schedule", "list-ordered"},
        {Glyph::Shot, "shot", "clapperboard"},
        {Glyph::Export, "export", "file-down"},
    }};
    return table;
}

std::string_view rawValue(Glyph glyph) { return glyphTable()[static_cast<std::size_t>(glyph)].rawValue; }

std::optional<Glyph> glyphFromRawValue(std::string_view raw)
{
    for (const GlyphEntry &e : glyphTable())
        if (e.rawValue == raw)
            return e.glyph;
    return std::nullopt;
}

std::optional<Glyph> semanticGlyph(std::string_view name)
{
    struct Pair {
        std::string_view symbol;
        Glyph glyph;
    };
    static constexpr Pair table[] = {
        {"books.vertical", Glyph::Library},
        {"magnifyingglass", Glyph::Search},
        {"calendar", Glyph::Calendar},
        {"gearshape", Glyph::Settings},
        {"chevron.left", Glyph::Back},
        {"chevron.right", Glyph::Next},
        {"house", Glyph::Home},
        {"bell", Glyph::Updates},
        {"bell.badge", Glyph::Updates},
        {"arrow.uturn.backward", Glyph::Undo},
        {"checkmark", Glyph::Save},
        {"ellipsis", Glyph::More},
        {"ellipsis.circle", Glyph::More},
        {"plus", Glyph::Add},
        {"square.and.arrow.up", Glyph::Export},
    };
    for (const Pair &p : table)
        if (p.symbol == name)
            return p.glyph;
    return std::nullopt;
}

QString glyphResourcePath(std::string_view raw)
{
    return QStringLiteral(":/halvo/glyphs/halvo-") + QString::fromUtf8(raw.data(), qsizetype(raw.size()))
        + QStringLiteral(".svg");
}

QString symbolResourcePath(std::string_view name)
{
    return QStringLiteral(":/halvo/glyphs/symbol-") + QString::fromUtf8(name.data(), qsizetype(name.size()))
        + QStringLiteral(".svg");
}

QImage renderTinted(const QString &svgPath, QSize size, const QColor &color)
{
    if (!QFile::exists(svgPath))
        return {};
    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scaled to fit, keeping the drawing's aspect ratio, centred.
    QSizeF drawn = renderer.defaultSize().isEmpty() ? QSizeF(size) : QSizeF(renderer.defaultSize());
    drawn.scale(QSizeF(size), Qt::KeepAspectRatio);
    const QRectF target((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2, drawn.width(),
                        drawn.height());
    renderer.render(&painter, target);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    painter.end();
    return image;
}

QImage tintedBitmap(const QString &path, QSize size, const QColor &color)
{
    QImage source(path);
    if (source.isNull())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSizeF drawn = source.size();
    drawn.scale(QSizeF(size), Qt::KeepAspectRatio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(
        QRectF((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2, drawn.width(), drawn.height()),
        source);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color.isValid() ? color : QColor(Qt::black));
    return image;
}

TintedGlyphProvider::TintedGlyphProvider() : QQuickImageProvider(QQuickImageProvider::Image) { }

QImage TintedGlyphProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    // id = kind "/" name "/" rrggbb (or aarrggbb)
    const QStringList parts = id.split(u'/');
    const QSize target = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(20, 20);
    if (size)
        *size = target;
    QImage empty(target, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    if (parts.size() != 3)
        return empty;
    const QColor color(u'#' + parts[2]);
    const std::string name = parts[1].toStdString();
    QString path;
    if (parts[0] == u"glyph") {
        if (glyphFromRawValue(name))
            path = glyphResourcePath(name);
    } else if (parts[0] == u"symbol") {
        path = symbolResourcePath(name);
        if (!QFile::exists(path)) {
            if (auto g = semanticGlyph(name))
                path = glyphResourcePath(rawValue(*g));
        }
    }
    if (parts[0] == u"brand" && parts[1] == u"ZurireMark") {
        QImage mark = tintedBitmap(QStringLiteral(":/halvo/ZurireMark.png"), target, color);
        return mark.isNull() ? empty : mark;
    }
    QImage image = path.isEmpty() ? QImage() : renderTinted(path, target, color.isValid() ? color : QColor(Qt::black));
    return image.isNull() ? empty : image;
}

} // namespace halvo::design

using namespace halvo::design;

QStringList HalvoGlyph::allGlyphs() const
{
    QStringList names;
    for (const GlyphEntry &e : glyphTable())
        names << QString::fromLatin1(e.caseName.data(), qsizetype(e.caseName.size()));
    return names;
}

namespace {
std::optional<Glyph> byCaseName(const QString &name)
{
    const std::string n = name.toStdString();
    for (const GlyphEntry &e : glyphTable())
        if (e.caseName == n)
            return e.glyph;
    return std::nullopt;
}

QString caseName(std::optional<Glyph> g)
{
    if (!g)
        return {};
    const std::string_view n = glyphTable()[static_cast<std::size_t>(*g)].caseName;
    return QString::fromLatin1(n.data(), qsizetype(n.size()));
}

QString colorPart(const QColor &color)
{
    const QColor c = color.isValid() ? color : QColor(Qt::black);
    return c.alpha() == 255 ? c.name(QColor::HexRgb).mid(1) : c.name(QColor::HexArgb).mid(1);
}
} // namespace

QString HalvoGlyph::rawValue(const QString &glyph) const
{
    const auto g = byCaseName(glyph);
    if (!g)
        return {};
    const std::string_view raw = halvo::design::rawValue(*g);
    return QString::fromLatin1(raw.data(), qsizetype(raw.size()));
}

QString HalvoGlyph::fromRawValue(const QString &raw) const { return caseName(glyphFromRawValue(raw.toStdString())); }

QString HalvoGlyph::semantic(const QString &symbolName) const
{
    return caseName(semanticGlyph(symbolName.toStdString()));
}

QString HalvoGlyph::glyphSource(const QString &glyph, const QColor &color) const
{
    const QString raw = rawValue(glyph);
    if (raw.isEmpty())
        return {};
    return QStringLiteral("image://halvo/glyph/") + raw + u'/' + colorPart(color);
}

QString HalvoGlyph::brandSource(const QColor &color) const
{
    return QStringLiteral("image://halvo/brand/ZurireMark/") + colorPart(color);
}

QString HalvoGlyph::symbolSource(const QString &symbolName, const QColor &color) const
{
    if (symbolName.isEmpty() || symbolName.contains(u'/'))
        return {};
    return QStringLiteral("image://halvo/symbol/") + symbolName + u'/' + colorPart(color);
}
