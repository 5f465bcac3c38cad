#include "HalvoType.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QTextLayout>
#include <QMutex>

#include <algorithm>
#include <utility>

namespace halvo::design {

const std::array<std::string_view, 4> &families()
{
    static const std::array<std::string_view, 4> names{"Inter-Regular", "Inter-Medium", "Inter-SemiBold", "Inter-Bold"};
    return names;
}

const std::array<TypeStyle, 7> &typeStyles()
{
    static const std::array<TypeStyle, 7> styles{{
        {TextStyle::Title, "title", "Inter-SemiBold", 24},
        {TextStyle::Heading, "heading", "Inter-SemiBold", 20},
        {TextStyle::Body, "body", "Inter-Regular", 16},
        {TextStyle::Label, "label", "Inter-Medium", 14},
        {TextStyle::Caption, "caption", "Inter-Regular", 12},
        {TextStyle::Emphasis, "emphasis", "Inter-SemiBold", 16},
        {TextStyle::Small, "small", "Inter-Regular", 12},
    }};
    return styles;
}

const TypeStyle &typeStyle(TextStyle style)
{
    return typeStyles()[static_cast<std::size_t>(style)];
}

std::string_view faceForWeight(Weight weight)
{
    switch (weight) {
    case Weight::Bold: return "Inter-Bold";
    case Weight::Semibold: return "Inter-SemiBold";
    case Weight::Medium: return "Inter-Medium";
    default: return "Inter-Regular";
    }
}

QFont fontForFace(std::string_view face, double pointSize)
{
    QFont f(QStringLiteral("Inter"));
    // Points of the interface are device-independent pixels here, as on the desktop it came from.
    f.setPixelSize(qMax(1, qRound(pointSize)));
    if (face == "Inter-Bold")
        f.setWeight(QFont::Bold);
    else if (face == "Inter-SemiBold")
        f.setWeight(QFont::DemiBold);
    else if (face == "Inter-Medium")
        f.setWeight(QFont::Medium);
    else
        f.setWeight(QFont::Normal);
    return f;
}

QFont font(double pointSize, Weight weight)
{
    return fontForFace(faceForWeight(weight), pointSize);
}

QFont font(TextStyle style)
{
    const TypeStyle &s = typeStyle(style);
    return fontForFace(s.face, s.size);
}

QString elideToLines(const QString &text, const QFont &font, double width, int lines)
{
    if (lines <= 0 || width <= 0 || text.isEmpty())
        return text;
    // Laid out as a text item lays it out: explicit breaks end a line, long words break anywhere.
    QString laid = text;
    laid.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(laid, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int shown = 0;
    qsizetype lastStart = 0;
    bool more = false;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (shown == lines) {
            more = true;
            break;
        }
        lastStart = line.textStart();
        ++shown;
    }
    layout.endLayout();
    if (!more)
        return text;
    // The last line shows what fits of the rest, a hair narrower than the line so that it never
    // wraps again; a break in the rest ends it with "…" too.
    const QFontMetricsF metrics(font);
    const QString rest = text.mid(lastStart);
    const qsizetype lineEnd = rest.indexOf(u'\n');
    if (lineEnd < 0)
        return text.left(lastStart) + metrics.elidedText(rest, Qt::ElideRight, std::max(1.0, width - 1));
    const QChar ellipsis(0x2026);
    const double room = std::max(1.0, width - 1 - metrics.horizontalAdvance(ellipsis));
    QString last = metrics.elidedText(rest.left(lineEnd), Qt::ElideRight, room);
    if (!last.endsWith(ellipsis))
        last += ellipsis;
    return text.left(lastStart) + last;
}

QStringList figurePieces(const QString &text)
{
    QStringList pieces;
    QString between;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            if (!between.isEmpty())
                pieces << std::exchange(between, QString());
            pieces << QString(c);
        } else {
            between += c;
        }
    }
    if (!between.isEmpty())
        pieces << between;
    return pieces;
}

QStringList fontFolders()
{
    QStringList folders;
    QFile list(QStringLiteral(":/halvo/fonts.txt"));
    if (list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        for (const QByteArray &raw : list.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (!line.isEmpty() && !line.startsWith(u'#'))
                folders << line;
        }
    }
    if (folders.isEmpty())
        folders << QStringLiteral("/usr/share/fonts/opentype/inter");
    return folders;
}

int registerFonts()
{
    static QMutex mutex;
    static int registered = -1;
    QMutexLocker lock(&mutex);
    if (registered >= 0)
        return registered;
    registered = 0;
    const QStringList folders = fontFolders();
    for (std::string_view face : families()) {
        const QString file = QString::fromLatin1(face.data(), qsizetype(face.size()));
        for (const QString &folder : folders) {
            const QString path = QDir(folder).filePath(file + QStringLiteral(".otf"));
            const QString ttf = QDir(folder).filePath(file + QStringLiteral(".ttf"));
            const QString chosen = QFile::exists(path) ? path : (QFile::exists(ttf) ? ttf : QString());
            if (chosen.isEmpty())
                continue;
            if (QFontDatabase::addApplicationFont(chosen) >= 0)
                ++registered;
            break;
        }
    }
    // Without this, fontconfig under the C locale fills Chinese from the Japanese CJK face.
    QFont::insertSubstitution(QStringLiteral("Inter"), QString::fromLatin1(cjkFamily.data(), qsizetype(cjkFamily.size())));
    return registered;
}

} // namespace halvo::design

QStringList HalvoType::families() const
{
    QStringList names;
    for (std::string_view f : halvo::design::families())
        names << QString::fromLatin1(f.data(), qsizetype(f.size()));
    return names;
}

QFont HalvoType::font(double pointSize, int weight) const
{
    const int w = qBound(0, weight, int(Black));
    return halvo::design::font(pointSize, static_cast<halvo::design::Weight>(w));
}
