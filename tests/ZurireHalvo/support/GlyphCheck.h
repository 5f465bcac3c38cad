#pragma once

#include <QImage>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QQuickItem>
#include <QStringList>
#include <QUrl>

namespace halvo::test {

// The shown symbols and glyphs (images from the "halvo" provider) under `item`, by the name in
// their source: `blank` those that draw nothing, `drawn` the others.
struct GlyphsShown {
    QStringList drawn, blank;
};

inline void collectGlyphs(QQuickItem *item, QQmlEngine &engine, GlyphsShown &into)
{
    if (!item || !item->isVisible() || item->opacity() == 0)
        return;
    const QUrl source = item->inherits("QQuickImage") ? item->property("source").toUrl() : QUrl();
    if (source.scheme() == QLatin1String("image") && source.host() == QLatin1String("halvo")) {
        auto *provider = static_cast<QQuickImageProvider *>(engine.imageProvider(QStringLiteral("halvo")));
        const QString id = source.path().mid(1);
        QSize size;
        const QImage image = provider ? provider->requestImage(id, &size, QSize(20, 20)) : QImage();
        bool inked = false;
        for (int y = 0; y < image.height() && !inked; ++y)
            for (int x = 0; x < image.width() && !inked; ++x)
                inked = qAlpha(image.pixel(x, y)) > 0;
        const QString name = id.section(u'/', 1, 1);
        (inked ? into.drawn : into.blank).append(name);
    }
    for (QQuickItem *child : item->childItems())
        collectGlyphs(child, engine, into);
}

inline GlyphsShown glyphsShown(QQuickItem *item, QQmlEngine &engine)
{
    GlyphsShown shown;
    collectGlyphs(item, engine, shown);
    return shown;
}

} // namespace halvo::test
