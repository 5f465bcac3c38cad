#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace halvo::pdf {

// Rectangles are in points with the origin at the top-left corner of the page, y downwards.
struct Rect {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;

    double right() const { return x + w; }
    double bottom() const { return y + h; }
    bool isEmpty() const { return w <= 0 || h <= 0; }
    Rect intersected(const Rect &other) const;
    // True when `inner` lies inside this rectangle, each edge allowed to pass by `tolerance`.
    bool contains(const Rect &inner, double tolerance = 0) const;
    friend bool operator==(const Rect &, const Rect &) = default;
};

struct Color {
    double r = 0;
    double g = 0;
    double b = 0;
    static constexpr Color gray(double level) { return {level, level, level}; }
    friend bool operator==(const Color &, const Color &) = default;
};

// The type faces of the documents. Every face falls back to a CJK face of its kind for Chinese.
enum class Face { serif, serifBold, serifItalic, heading, sans, sansBold };

struct Font {
    Face face = Face::serif;
    double size = 12;
    friend bool operator==(const Font &, const Font &) = default;
};

// One laid-out line of text and its typographic measurements in points.
struct TextLine {
    std::string text; // the line's characters; blanks the break left at its end are kept
    double width = 0; // logical width, trailing blanks included
    double ascent = 0; // typographic ascent above the baseline
    double inkTop = 0; // height of the tallest glyph's top above the baseline; the ascent when blank
    Font font; // the font it was laid out in
    std::shared_ptr<const void> shaped; // the typesetter's shaped form, reused when drawn
};

// A type face by its exact fontconfig family and style name.
struct FontFace {
    std::string family;
    std::string style;
};

// The faces the documents are typeset in, looked up in a fontconfig configuration.
struct FontFaces {
    std::vector<FontFace> faces;
    std::string fontconfigFile; // the configuration to look them up in; empty: the system's
    static FontFaces standard();
};

// A face the typesetter needs is not installed (only another face, or a substitute, is).
class MissingFontError : public std::runtime_error {
public:
    explicit MissingFontError(const FontFace &face);
};

// Breaks and measures text with pango over a private font configuration holding only the files
// of the given faces, so a document looks the same whatever else is installed. Metric hinting and
// glyph-position rounding are off, so widths are exact and scale linearly with the size.
class Typesetter {
public:
    // Throws MissingFontError when a face is not installed or its file cannot be loaded.
    explicit Typesetter(const FontFaces &faces = FontFaces::standard());
    ~Typesetter();
    Typesetter(const Typesetter &) = delete;
    Typesetter &operator=(const Typesetter &) = delete;

    // The typesetter of the calling thread, made on first use with the standard faces.
    static Typesetter &shared();

    // Splits at line feeds (CR LF and CR count as LF) and breaks each paragraph at `width`
    // (at least 1): at the last word boundary that fits, inside a word only when it alone is
    // too wide. An empty paragraph gives one line holding a single blank. Invalid UTF-8 shows as
    // U+FFFD and U+0000 is left out, so neither cuts the rest of a text off.
    std::vector<TextLine> lines(std::string_view text, double width, Font font) const;
    // Measures text as one line, unbroken.
    TextLine measure(std::string_view text, Font font) const;

    struct Private;
    Private &impl() const { return *d; }

private:
    std::unique_ptr<Private> d;
};

// A drawing surface of pages. Text is drawn one laid-out line at a time at a baseline.
class Canvas {
public:
    explicit Canvas(Typesetter &typesetter) : m_typesetter(typesetter) { }
    virtual ~Canvas() = default;

    Typesetter &typesetter() const { return m_typesetter; }

    virtual void beginPage(double width, double height) = 0;
    virtual void endPage() = 0;
    virtual void save() = 0;
    virtual void restore() = 0;
    virtual void clip(const Rect &rect) = 0;
    virtual void translate(double dx, double dy) = 0;
    virtual void rotate(double radians) = 0; // positive turns counter-clockwise on the page
    virtual void fillRect(const Rect &rect, Color color) = 0;
    virtual void strokeRect(const Rect &rect, double lineWidth, Color color) = 0;
    virtual void strokeLine(double x0, double y0, double x1, double y1, double lineWidth, Color color) = 0;
    // An open path through the points, round joins and caps.
    virtual void strokePolyline(const std::vector<std::pair<double, double>> &points, double lineWidth,
                                Color color) = 0;
    virtual void drawText(const TextLine &line, Font font, double x, double baseline, Color color) = 0;
    // JPEG (embedded as JPEG) or PNG bytes scaled into the rectangle; false when the bytes are
    // neither and nothing was drawn.
    virtual bool drawImage(std::string_view bytes, const Rect &rect) = 0;

private:
    Typesetter &m_typesetter;
};

// Writes pages into PDF bytes through cairo. No title, author or creator is written.
class PdfCanvas final : public Canvas {
public:
    // Throws HalvoError::invalidBackup when the PDF surface cannot be made.
    PdfCanvas(Typesetter &typesetter, double defaultWidth, double defaultHeight);
    ~PdfCanvas() override;

    void beginPage(double width, double height) override;
    void endPage() override;
    void save() override;
    void restore() override;
    void clip(const Rect &rect) override;
    void translate(double dx, double dy) override;
    void rotate(double radians) override;
    void fillRect(const Rect &rect, Color color) override;
    void strokeRect(const Rect &rect, double lineWidth, Color color) override;
    void strokeLine(double x0, double y0, double x1, double y1, double lineWidth, Color color) override;
    void strokePolyline(const std::vector<std::pair<double, double>> &points, double lineWidth, Color color) override;
    void drawText(const TextLine &line, Font font, double x, double baseline, Color color) override;
    bool drawImage(std::string_view bytes, const Rect &rect) override;

    // Ends an open page, closes the document and returns its bytes; throws
    // HalvoError::invalidBackup when cairo reports a failure.
    std::string finish();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Keeps what is drawn, for tests: every operation with its page and the clip in force.
class RecordingCanvas final : public Canvas {
public:
    enum class Kind { fill, stroke, line, polyline, text, image };
    struct Op {
        Kind kind = Kind::fill;
        int page = 0; // 1-based
        Rect rect; // fill/stroke/image rectangle; polyline: its points' bounds; text: its line box (see below)
        Color color;
        std::string text; // text ops
        Font font;
        double baseline = 0;
        bool clipped = false; // a clip was in force
        Rect clip; // the clip, in page coordinates
        bool transformed = false; // drawn under a translation or rotation
        double lineWidth = 0; // polyline ops
        std::size_t points = 0; // polyline ops: the number of points
    };
    struct Page {
        double width = 0;
        double height = 0;
    };

    explicit RecordingCanvas(Typesetter &typesetter) : Canvas(typesetter) { }

    void beginPage(double width, double height) override;
    void endPage() override;
    void save() override;
    void restore() override;
    void clip(const Rect &rect) override;
    void translate(double dx, double dy) override;
    void rotate(double radians) override;
    void fillRect(const Rect &rect, Color color) override;
    void strokeRect(const Rect &rect, double lineWidth, Color color) override;
    void strokeLine(double x0, double y0, double x1, double y1, double lineWidth, Color color) override;
    void strokePolyline(const std::vector<std::pair<double, double>> &points, double lineWidth, Color color) override;
    // The text box is x … x + width across and from baseline − inkTop down to baseline + the
    // font size × 0.25 (the usual descent), before clipping.
    void drawText(const TextLine &line, Font font, double x, double baseline, Color color) override;
    bool drawImage(std::string_view bytes, const Rect &rect) override;

    const std::vector<Page> &pages() const { return m_pages; }
    const std::vector<Op> &ops() const { return m_ops; }
    // All text drawn on a page, lines joined by line feeds, in drawing order.
    std::string pageText(int page) const;

private:
    struct State {
        bool clipped = false;
        Rect clip;
        bool transformed = false;
        double dx = 0;
        double dy = 0;
    };
    void record(Op op);
    std::vector<Page> m_pages;
    std::vector<Op> m_ops;
    State m_state;
    std::vector<State> m_stack;
    bool m_open = false;
};

} // namespace halvo::pdf
