#include "documents/PdfCanvas.h"
#include "documents/TypesetterPrivate.h"

#include "model/HalvoError.h"
#include "model/Text.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <QFileInfo>
#include <QString>

#include <algorithm>

namespace halvo::pdf {

namespace {

const char *familyOf(Face face)
{
    switch (face) {
    case Face::heading:
        return "Liberation Serif, Noto Serif CJK SC";
    case Face::sans:
    case Face::sansBold:
        return "Nimbus Sans, Noto Sans CJK SC";
    default:
        return "P052, Noto Serif CJK SC";
    }
}

PangoWeight weightOf(Face face)
{
    return face == Face::serifBold || face == Face::heading || face == Face::sansBold
               ? PANGO_WEIGHT_BOLD
               : PANGO_WEIGHT_NORMAL;
}

// The layout engine stops at a U+0000 and at the first invalid byte, which would cut the rest of
// a text off: invalid sequences become U+FFFD and U+0000 is left out.
// Returns `text` itself when it needs no change, else the cleaned copy kept in `storage`.
std::string_view layoutText(std::string_view text, std::string &storage)
{
    if (text.find('\0') == std::string_view::npos && Text::isValidUtf8(text))
        return text;
    QString decoded = QString::fromUtf8(text.data(), qsizetype(text.size()));
    decoded.remove(QChar(u'\0'));
    storage = decoded.toStdString();
    return storage;
}

} // namespace

FontFiles FontFiles::standard()
{
    static const char *const names[] = {
        "/usr/share/fonts/opentype/urw-base35/P052-Roman.otf",
        "/usr/share/fonts/opentype/urw-base35/P052-Bold.otf",
        "/usr/share/fonts/opentype/urw-base35/P052-Italic.otf",
        "/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf",
        "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf",
        "/usr/share/fonts/opentype/urw-base35/NimbusSans-Bold.otf",
        "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc",
        "/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
    };
    FontFiles files;
    for (const char *name : names)
        files.paths.emplace_back(name);
    return files;
}

Typesetter::Private::~Private()
{
    for (auto &description : descriptions)
        if (description)
            pango_font_description_free(description);
    if (context)
        g_object_unref(context);
    if (fontMap)
        g_object_unref(fontMap);
    if (config)
        FcConfigDestroy(config);
}

PangoFontDescription *Typesetter::Private::description(Font font) const
{
    auto &base = descriptions[static_cast<int>(font.face)];
    if (!base) {
        base = pango_font_description_from_string(familyOf(font.face));
        pango_font_description_set_weight(base, weightOf(font.face));
        pango_font_description_set_style(base, font.face == Face::serifItalic ? PANGO_STYLE_ITALIC
                                                                              : PANGO_STYLE_NORMAL);
    }
    pango_font_description_set_absolute_size(base, font.size * PANGO_SCALE);
    return base;
}

PangoLayout *Typesetter::Private::layout(std::string_view text, Font font) const
{
    PangoLayout *layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, description(font));
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    return layout;
}

TextLine Typesetter::Private::measured(PangoLayout *layout, std::string text, Font font) const
{
    TextLine line;
    PangoLayoutLine *first = pango_layout_get_line_readonly(layout, 0);
    PangoRectangle ink{}, logical{};
    pango_layout_line_get_extents(first, &ink, &logical);
    line.text = std::move(text);
    line.font = font;
    line.width = double(logical.width) / PANGO_SCALE;
    line.ascent = -double(logical.y) / PANGO_SCALE;
    line.inkTop = ink.height > 0 && ink.width > 0 ? -double(ink.y) / PANGO_SCALE : line.ascent;
    line.shaped = std::shared_ptr<const void>(layout, [](const void *p) {
        g_object_unref(const_cast<void *>(p));
    });
    return line;
}

Typesetter::Typesetter(const FontFiles &files) : d(std::make_unique<Private>())
{
    d->config = FcConfigCreate();
    if (!d->config)
        throw HalvoError::invalidBackup();
    for (const auto &path : files.paths) {
        if (!QFileInfo(QString::fromStdString(path)).isFile()
            || !FcConfigAppFontAddFile(d->config, reinterpret_cast<const FcChar8 *>(path.c_str())))
            throw HalvoError::invalidBackup();
    }
    d->fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (!d->fontMap || !PANGO_IS_FC_FONT_MAP(d->fontMap))
        throw HalvoError::invalidBackup();
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(d->fontMap), d->config);
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(d->fontMap), 72);
    d->context = pango_font_map_create_context(d->fontMap);
    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(d->context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(d->context, FALSE);
    pango_context_set_language(d->context, pango_language_from_string("zh-cn"));
    // A face that resolves to nothing usable is a set-up failure, not a blank document.
    PangoFont *probe = pango_font_map_load_font(d->fontMap, d->context, d->description({}));
    if (!probe)
        throw HalvoError::invalidBackup();
    g_object_unref(probe);
}

Typesetter::~Typesetter() = default;

Typesetter &Typesetter::shared()
{
    thread_local std::unique_ptr<Typesetter> instance;
    if (!instance)
        instance = std::make_unique<Typesetter>();
    return *instance;
}

std::vector<TextLine> Typesetter::lines(std::string_view source, double width, Font font) const
{
    std::string cleaned;
    const std::string_view text = layoutText(source, cleaned);
    std::string normalized;
    normalized.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            normalized.push_back('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            normalized.push_back(text[i]);
        }
    }
    std::vector<TextLine> result;
    const int pangoWidth = static_cast<int>(std::max(width, 1.0) * PANGO_SCALE);
    std::size_t start = 0;
    while (true) {
        const std::size_t end = normalized.find('\n', start);
        const std::string_view paragraph =
            std::string_view(normalized).substr(start, end == std::string::npos ? std::string::npos
                                                                                : end - start);
        if (paragraph.empty()) {
            result.push_back(measure(" ", font));
        } else {
            PangoLayout *layout = d->layout(paragraph, font);
            pango_layout_set_width(layout, pangoWidth);
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
            if (pango_layout_get_line_count(layout) == 1) {
                result.push_back(d->measured(layout, std::string(paragraph), font));
            } else {
                for (GSList *item = pango_layout_get_lines_readonly(layout); item; item = item->next) {
                    auto *line = static_cast<PangoLayoutLine *>(item->data);
                    if (line->length <= 0)
                        continue;
                    result.push_back(measure(paragraph.substr(line->start_index, line->length), font));
                }
                g_object_unref(layout);
            }
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return result;
}

TextLine Typesetter::measure(std::string_view source, Font font) const
{
    std::string cleaned;
    const std::string_view text = layoutText(source, cleaned);
    return d->measured(d->layout(text, font), std::string(text), font);
}

} // namespace halvo::pdf
