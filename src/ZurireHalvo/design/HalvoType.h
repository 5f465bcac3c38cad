#pragma once

#include <QFont>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <string_view>

namespace halvo::design {

// Weights of the interface's weight scale (heavier and lighter ones draw in the regular face).
enum class Weight { UltraLight, Thin, Light, Regular, Medium, Semibold, Bold, Heavy, Black };

enum class TextStyle { Title, Heading, Body, Label, Caption, Emphasis, Small };

struct TypeStyle {
    TextStyle style;
    std::string_view name;
    std::string_view face; // PostScript name
    double size; // points
};

// "Inter-Regular", "Inter-Medium", "Inter-SemiBold", "Inter-Bold", in this order.
const std::array<std::string_view, 4> &families();
const std::array<TypeStyle, 7> &typeStyles();
const TypeStyle &typeStyle(TextStyle style);
// The face a weight draws in; no weight is synthesised.
std::string_view faceForWeight(Weight weight);

// The family name and the QFont weight of one of the four faces as registered with Qt.
QFont fontForFace(std::string_view face, double pointSize);
QFont font(double pointSize, Weight weight);
QFont font(TextStyle style);

// The text a wrapping text of `font` shows at `width` when it stops after `lines` lines: the
// whole text when it fits, else the lines that fit with the last one ending in "…". Drawn in a
// text editor, it keeps a line-limited text selectable. Lines of 0 or less mean no limit.
QString elideToLines(const QString &text, const QFont &font, double width, int lines);
// The same, laying out at first only the text's first `head` characters (the whole text when
// `head` is its length): the text never depends on `head`. It tells how much of the text it
// laid out, and so which later texts are cut the same.
struct ElidedLines {
    QString text;
    qsizetype laidOut = 0;
    // True when `after` is cut as `before` was (same font, width and lines): it was cut within
    // what was laid out, and `after` starts with that and breaks its lines past it as `before` did.
    bool holdsFor(const QString &before, const QString &after) const;
};
ElidedLines elideToLinesFrom(const QString &text, const QFont &font, double width, int lines, qsizetype head);
// What elideToLines lays out first: more than a title shows in its lines.
inline constexpr qsizetype elideHead = 256;

// A text cut for drawing with digits of equal width: every ASCII digit a piece of its own,
// the characters between digits together.
QStringList figurePieces(const QString &text);

// Chinese text has no glyphs in Inter; this family supplies them in their Simplified forms.
inline constexpr std::string_view cjkFamily = "Noto Sans CJK SC";

// The folders the program's font files come from (the resource list, else Inter's system folder).
QStringList fontFolders();

// Registers the four faces for this process and the Simplified Chinese substitution. The faces
// are read from the folders listed in the font list resource (missing files are skipped, refused
// ones ignored); it runs once and returns how many faces were registered.
int registerFonts();

} // namespace halvo::design

// QML singleton: the seven text styles and the weight-to-face rule.
class HalvoType : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QFont title READ title CONSTANT)
    Q_PROPERTY(QFont heading READ heading CONSTANT)
    Q_PROPERTY(QFont body READ body CONSTANT)
    Q_PROPERTY(QFont label READ label CONSTANT)
    Q_PROPERTY(QFont caption READ caption CONSTANT)
    Q_PROPERTY(QFont emphasis READ emphasis CONSTANT)
    Q_PROPERTY(QFont small READ small CONSTANT)
    Q_PROPERTY(QStringList families READ families CONSTANT)

public:
    enum FontWeight { UltraLight, Thin, Light, Regular, Medium, Semibold, Bold, Heavy, Black };
    Q_ENUM(FontWeight)

    using QObject::QObject;

    QFont title() const { return halvo::design::font(halvo::design::TextStyle::Title); }
    QFont heading() const { return halvo::design::font(halvo::design::TextStyle::Heading); }
    QFont body() const { return halvo::design::font(halvo::design::TextStyle::Body); }
    QFont label() const { return halvo::design::font(halvo::design::TextStyle::Label); }
    QFont caption() const { return halvo::design::font(halvo::design::TextStyle::Caption); }
    QFont emphasis() const { return halvo::design::font(halvo::design::TextStyle::Emphasis); }
    QFont small() const { return halvo::design::font(halvo::design::TextStyle::Small); }
    QStringList families() const;

    // HalvoType.font(size, HalvoType.Semibold)
    Q_INVOKABLE QFont font(double pointSize, int weight) const;
    Q_INVOKABLE QStringList figurePieces(const QString &text) const { return halvo::design::figurePieces(text); }
    Q_INVOKABLE QString elideToLines(const QString &text, const QFont &font, double width, int lines) const
    {
        return halvo::design::elideToLines(text, font, width, lines);
    }
};

// QML singleton: the page title font (the same value as HalvoType.title).
class HalvoDesign : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QFont title READ title CONSTANT)

public:
    using QObject::QObject;
    QFont title() const { return halvo::design::font(halvo::design::TextStyle::Title); }
};
