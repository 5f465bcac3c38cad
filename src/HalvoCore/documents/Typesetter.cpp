#include "documents/PdfCanvas.h"
#include "documents/TypesetterPrivate.h"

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
    case Face::heading: return "Liberation Serif, Noto Serif CJK SC";
    case Face::sans:
    case Face::sansBold: return "Nimbus Sans, Noto Sans CJK SC";
    default: return "P052, Noto Serif CJK SC";
    }
}

PangoWeight weightOf(Face face)
{
    return face == Face::serifBold || face == Face::heading || face == Face::sansBold ? PANGO_WEIGHT_BOLD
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

bool holdsName(FcPattern *font, const char *object, const std::string &name)
{
    FcChar8 *value = nullptr;
    for (int i = 0; FcPatternGetString(font, object, i, &value) == FcResultMatch; ++i)
        if (name == reinterpret_cast<const char *>(value))
            return true;
    return false;
}

// The file of the installed face with exactly this family and style (among its names, in any
// language), an OpenType or TrueType file before a Type 1 one; "" when there is none. Listing,
// unlike matching, never answers with a substitute.
std::string installedFile(FcConfig *config, const FontFace &face)
{
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(face.family.c_str()));
    FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8 *>(face.style.c_str()));
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, FC_FONTFORMAT, nullptr);
    FcFontSet *fonts = FcFontList(config, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    std::string chosen;
    bool chosenIsOpenType = false;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcPattern *font = fonts->fonts[i];
        FcChar8 *file = nullptr;
        if (!holdsName(font, FC_FAMILY, face.family) || !holdsName(font, FC_STYLE, face.style)
            || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch
            || !QFileInfo(QString::fromUtf8(reinterpret_cast<const char *>(file))).isFile())
            continue;
        FcChar8 *format = nullptr;
        const bool openType = FcPatternGetString(font, FC_FONTFORMAT, 0, &format) == FcResultMatch
            && (std::string_view(reinterpret_cast<const char *>(format)) == "CFF"
                || std::string_view(reinterpret_cast<const char *>(format)) == "TrueType");
        // Among equals the first path wins, whatever order the cache lists them in.
        const std::string path = reinterpret_cast<const char *>(file);
        if (chosen.empty() || openType > chosenIsOpenType || (openType == chosenIsOpenType && path < chosen)) {
            chosen = path;
            chosenIsOpenType = openType;
        }
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    return chosen;
}

} // namespace

FontFaces FontFaces::standard()
{
    FontFaces standard;
    standard.faces = {
        {"P052", "Roman"},
        {"P052", "Bold"},
        {"P052", "Italic"},
        {"Liberation Serif", "Bold"},
        {"Nimbus Sans", "Regular"},
        {"Nimbus Sans", "Bold"},
        {"Noto Serif CJK SC", "Regular"},
        {"Noto Serif CJK SC", "Bold"},
        {"Noto Sans CJK SC", "Regular"},
        {"Noto Sans CJK SC", "Bold"},
    };
    return standard;
}

MissingFontError::MissingFontError(const FontFace &face)
    : std::runtime_error("缺少排版 PDF 所需的字体：" + face.family + " " + face.style
                         + " / A font needed to typeset PDFs is missing: " + face.family + " " + face.style)
{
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
        pango_font_description_set_style(base,
                                         font.face == Face::serifItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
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
    line.shaped = std::shared_ptr<const void>(layout, [](const void *p) { g_object_unref(const_cast<void *>(p)); });
    return line;
}

Typesetter::Typesetter(const FontFaces &faces) : d(std::make_unique<Private>())
{
    std::unique_ptr<FcConfig, void (*)(FcConfig *)> own(nullptr, FcConfigDestroy);
    FcConfig *lookup = nullptr;
    if (!faces.fontconfigFile.empty()) {
        own.reset(FcConfigCreate());
        if (!own
            || !FcConfigParseAndLoad(own.get(), reinterpret_cast<const FcChar8 *>(faces.fontconfigFile.c_str()), FcTrue)
            || !FcConfigBuildFonts(own.get()))
            throw std::runtime_error("Font configuration could not be read: " + faces.fontconfigFile);
        lookup = own.get();
    }
    d->config = FcConfigCreate();
    if (!d->config)
        throw std::bad_alloc();
    for (const FontFace &face : faces.faces) {
        const std::string path = installedFile(lookup, face);
        if (path.empty() || !FcConfigAppFontAddFile(d->config, reinterpret_cast<const FcChar8 *>(path.c_str())))
            throw MissingFontError(face);
    }
    d->fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (!d->fontMap || !PANGO_IS_FC_FONT_MAP(d->fontMap))
        throw std::runtime_error("The PDF text layout engine could not start");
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
        throw MissingFontError(faces.faces.empty() ? FontFace{"P052", "Roman"} : faces.faces.front());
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
            std::string_view(normalized).substr(start, end == std::string::npos ? std::string::npos : end - start);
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
