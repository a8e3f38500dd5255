#pragma once
// Line breaking, measuring, truncation, hit testing and drawing of attributed text (Pango).

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Geometry.h"

typedef struct _cairo cairo_t;

namespace ui {

// Options of boundingRectWithSize, numbered as the platform does.
enum StringDrawingOptions : unsigned {
    StringDrawingUsesLineFragmentOrigin = 1u << 0,
    StringDrawingUsesFontLeading = 1u << 1,
    StringDrawingUsesDeviceMetrics = 1u << 3,
    StringDrawingTruncatesLastVisibleLine = 1u << 5,
};

// Where and how the text is laid out.
struct TextContainer {
    // A width or height of 0 (or a huge value) is no limit.
    Size size{};
    // 0: as many lines as fit.
    int numberOfLines = 0;
    // An ellipsis on the last visible line when text is left over, whatever the break mode.
    bool truncatesLastVisibleLine = false;
    bool usesFontLeading = false;
    // Lines end only at line breaks (measuring from the baseline origin).
    bool singleLine = false;
    // Stands in for attributes the text lacks (a label's font, colour and paragraph style).
    TextAttributes defaults{};
};

struct TextLine {
    TextRange range{0, 0};  // characters laid out on the line (before truncation)
    Point origin;     // start of the baseline, in layout coordinates
    Rect rect;        // the line's box: its text width and its line height
    Float ascent = 0, descent = 0;
    bool truncated = false;  // drawn with an ellipsis
};

struct TextRun {
    std::size_t lineIndex = 0;
    TextRange range{0, 0};
    TextAttributes attributes;  // including the container's defaults
    Point origin;               // start of the run's baseline
    Rect rect;                  // typographic box: origin.y - ascent .. origin.y + descent
    Float ascent = 0, descent = 0, width = 0;
    bool rightToLeft = false;
};

// A laid-out text. Use it on the thread that made it. Its sizes come from a shared cache
// when the same text was measured before; it lays the text out on first need of lines,
// runs, hit tests or drawing.
class TextLayout {
public:
    TextLayout(const AttributedString& text, const TextContainer& container);
    ~TextLayout();
    TextLayout(TextLayout&&) noexcept;
    TextLayout& operator=(TextLayout&&) noexcept;
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // Size of the visible lines (not rounded).
    Size usedSize() const;
    std::size_t numberOfLines() const;
    // Lines the whole text needs at the container's width.
    std::size_t totalNumberOfLines() const;
    // Some text is not shown (lines left out, or an ellipsis).
    bool isTruncated() const;
    const std::vector<TextLine>& lines() const;

    void enumerateLinesUsingBlock(const std::function<void(const TextLine&, bool& stop)>& block) const;
    void enumerateRunsUsingBlock(const std::function<void(const TextRun&, bool& stop)>& block) const;
    std::vector<TextRun> runsOfLine(std::size_t lineIndex) const;

    // The character under `p` (layout coordinates); none outside the text of the lines.
    std::optional<std::size_t> characterIndexAtPoint(Point p) const;
    // One rect per line the range touches.
    std::vector<Rect> rectsForCharacterRange(TextRange range) const;
    Rect boundingRectForCharacterRange(TextRange range) const;

    // Draws with the layout's top left at `origin`, in the context's current coordinates.
    void drawAtPoint(cairo_t* cr, Point origin) const;

    // The platform's measuring calls. Results are not rounded: callers take ceil.
    static Rect boundingRectWithSizeOptions(const AttributedString& text, Size size, unsigned options);
    static Rect boundingRectWithSizeOptionsAttributes(const std::string& text, Size size, unsigned options,
                                                      const TextAttributes& attributes);
    // One line per paragraph.
    static Size sizeWithAttributes(const std::string& text, const TextAttributes& attributes);
    static Size sizeWithFont(const std::string& text, const FontPtr& font);

    static Size ceilSize(Size s) { return {std::ceil(s.width), std::ceil(s.height)}; }
    // Font of text without one (the platform's Helvetica 12).
    static FontPtr defaultFont();
    // Forgets every measured size (the cache refills as texts are measured).
    static void clearMeasureCache();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ui
