#include "FontVerification.h"

#include "RunSupport.h"

#include "HalvoType.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QRawFont>
#include <QStringDecoder>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <vector>

namespace halvo::verify {

namespace {

// The PostScript name (name ID 6) in a font's "name" table; empty when it has none.
QString postScriptName(const QByteArray &table)
{
    const auto u16 = [&table](qsizetype at) -> int {
        if (at < 0 || at + 2 > table.size())
            return -1;
        return (int(std::uint8_t(table[at])) << 8) | std::uint8_t(table[at + 1]);
    };
    const int count = u16(2);
    const int strings = u16(4);
    for (int i = 0; i < count; ++i) {
        const qsizetype record = 6 + qsizetype(i) * 12;
        const int platform = u16(record);
        const int length = u16(record + 8);
        const int offset = u16(record + 10);
        if (u16(record + 6) != 6 || length < 0 || offset < 0 || strings + offset + length > table.size())
            continue;
        const QByteArray bytes = table.mid(strings + offset, length);
        if (platform == 3 || platform == 0) {
            QStringDecoder utf16(QStringDecoder::Utf16BE);
            return utf16.decode(bytes);
        }
        if (platform == 1)
            return QString::fromLatin1(bytes);
    }
    return {};
}

// The families and styles the font database holds under exactly this PostScript name.
std::vector<std::pair<QString, QString>> facesNamed(const QString &name)
{
    std::vector<std::pair<QString, QString>> faces;
    FcPattern *pattern = FcPatternCreate();
    const QByteArray utf8 = name.toUtf8();
    FcPatternAddString(pattern, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8 *>(utf8.constData()));
    FcObjectSet *objects = FcObjectSetBuild(FC_POSTSCRIPT_NAME, FC_FAMILY, FC_STYLE, nullptr);
    // The current configuration is the one the application's own fonts are registered in.
    FcFontSet *fonts = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8 *postScript = nullptr, *family = nullptr, *style = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_POSTSCRIPT_NAME, 0, &postScript) == FcResultMatch
            && FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch
            && FcPatternGetString(fonts->fonts[i], FC_STYLE, 0, &style) == FcResultMatch
            && QString::fromUtf8(reinterpret_cast<const char *>(postScript)) == name)
            faces.emplace_back(QString::fromUtf8(reinterpret_cast<const char *>(family)),
                               QString::fromUtf8(reinterpret_cast<const char *>(style)));
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    return faces;
}

// The font the database gives for the PostScript name, at 16 points, is that face.
bool loadsByPostScriptName(const QString &name)
{
    for (const auto &[family, style] : facesNamed(name)) {
        const QRawFont font = QRawFont::fromFont(QFontDatabase::font(family, style, 16));
        if (font.isValid() && postScriptName(font.fontTable("name")) == name)
            return true;
    }
    return false;
}

} // namespace

void FontVerification::run()
{
    const QStringList folders = design::fontFolders();
    for (const auto &name : design::families()) {
        const QString face = QString::fromLatin1(name.data(), qsizetype(name.size()));
        bool bundled = false;
        for (const QString &folder : folders)
            for (const QString &extension : {QStringLiteral(".otf"), QStringLiteral(".ttf")})
                bundled = bundled || QFile::exists(QDir(folder).filePath(face + extension));
        check(bundled, ("Missing bundled font: " + face.toStdString()).c_str());
        check(loadsByPostScriptName(face), ("Inter font failed to load: " + face.toStdString()).c_str());
    }
    std::printf("PASS: bundled Inter Regular / Medium / SemiBold / Bold available\n");
    std::fflush(stdout);
}

} // namespace halvo::verify
