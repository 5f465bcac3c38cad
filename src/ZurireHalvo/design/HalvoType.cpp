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

const TypeStyle &typeStyle(TextStyle style) { return typeStyles()[static_cast<std::size_t>(style)]; }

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

QFont font(double pointSize, Weight weight) { return fontForFace(faceForWeight(weight), pointSize); }

QFont font(TextStyle style)
{
    const TypeStyle &s = typeStyle(style);
    return fontForFace(s.face, s.size);
}

namespace {

struct LaidLines {
    int count = 0;
    qsizetype lastShownStart = 0; // where the `shown`th line begins
};

// Lays `text` out as a wrapping text item does (explicit breaks end a line, long words break
// anywhere), stopping after `upTo` lines.
LaidLines layOut(QString text, const QFont &font, double width, int shown, int upTo)
{
    text.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    LaidLines laid;
    for (QTextLine line = layout.createLine(); line.isValid() && laid.count < upTo; line = layout.createLine()) {
        line.setLineWidth(width);
        if (laid.count < shown)
            laid.lastShownStart = line.textStart();
        ++laid.count;
    }
    layout.endLayout();
    return laid;
}

} // namespace

ElidedLines elideToLinesFrom(const QString &text, const QFont &font, double width, int lines, qsizetype head)
{
    if (lines <= 0 || width <= 0 || text.isEmpty())
        return {text, text.size()};
    // A long text is laid out by its start only, longer each time until the start fills two
    // lines more than are shown: the shown lines then break where the whole text's do, and the
    // last one is cut within what is laid out (a cut through a character pair is never shown).
    LaidLines laid;
    for (head = std::max(head, qsizetype(1));; head *= 4) {
        head = std::min(head, text.size());
        laid = layOut(text.left(head), font, width, lines, lines + 2);
        if (head == text.size() || laid.count >= lines + 2)
            break;
    }
    if (laid.count <= lines)
        return {text, text.size()};
    // The last line shows what fits of the rest, a hair narrower than the line so that it never
    // wraps again; a break in the rest ends it with "…" too.
    const qsizetype lastStart = laid.lastShownStart;
    const QFontMetricsF metrics(font);
    const qsizetype lineEnd = text.indexOf(u'\n', lastStart);
    if (lineEnd < 0)
        return {
            text.left(lastStart)
                + metrics.elidedText(text.mid(lastStart, head - lastStart), Qt::ElideRight, std::max(1.0, width - 1)),
            head};
    const QChar ellipsis(0x2026);
    const double room = std::max(1.0, width - 1 - metrics.horizontalAdvance(ellipsis));
    QString last = metrics.elidedText(text.mid(lastStart, std::min(lineEnd, head) - lastStart), Qt::ElideRight, room);
    if (!last.endsWith(ellipsis))
        last += ellipsis;
    return {text.left(lastStart) + last, head};
}

QString elideToLines(const QString &text, const QFont &font, double width, int lines)
{
    return elideToLinesFrom(text, font, width, lines, elideHead).text;
}

bool ElidedLines::holdsFor(const QString &before, const QString &after) const
{
    const QStringView start = QStringView(before).left(laidOut);
    return laidOut < before.size() && after.size() > laidOut && QStringView(after).startsWith(start)
        && (before.indexOf(u'\n', laidOut) < 0) == (after.indexOf(u'\n', laidOut) < 0);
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
    QFont::insertSubstitution(QStringLiteral("Inter"),
                              QString::fromLatin1(cjkFamily.data(), qsizetype(cjkFamily.size())));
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
