/*
 * Lays out attributed text with Pango and answers questions about its size, lines, runs, hit tests
 * and rectangles, and draws it. Construction stores the input; the first question does the work.
 * Size questions go through measure(), which may find the answer in a shared cache and skip Pango,
 * while the others call ensureBuilt(). build() lays the text out in `main`, keeps the lines that
 * fit, may swap the last one for an ellipsized line from `tail`, then aligns them. Callers count
 * in UTF-16 units and Pango in UTF-8 bytes, so indexes cross over through Laid.
 */
#include "Platform/UI/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "Platform/UI/Surrogates.h"
#include "Platform/UI/TextMeasureCache.h"

namespace ui {

namespace {

// Above this a width or height means "no limit" (callers pass the largest float).
constexpr Float kNoLimit = 1e6;

// Zero and negative sizes mean "no limit" too, so a default Size{} leaves the text unconstrained.
bool limited(Float v) { return v > 0 && v < kNoLimit; }
// Pango counts in 1/1024 of a unit: 1.5 becomes 1536.
int toPango(Float v) { return static_cast<int>(std::lround(v * PANGO_SCALE)); }
Float fromPango(int v) { return v / Float(PANGO_SCALE); }
// Clamped before scaling, as a value outside 0..1 would wrap around in 16 bits. 0.5 gives 32768.
guint16 channel(double v) { return static_cast<guint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); }

bool isParagraphBreak(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2029; }

// UTF-8 for Pango, with the byte offset of every UTF-16 index (both halves of a pair map
// to the pair's start; one more entry for the end).
std::string encode(const std::u16string& s, std::vector<int>& byteOf) {
    std::string out;
    // Three bytes per unit is the worst case: a surrogate pair takes four bytes for two units.
    out.reserve(s.size() * 3);
    // For "a", "é" and one emoji (units 1 + 1 + 2) the table ends up as 0, 1, 3, 3, 7. It never
    // decreases, which the binary search in u16At() relies on.
    byteOf.assign(s.size() + 1, 0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        byteOf[i] = static_cast<int>(out.size());
        char32_t cp = s[i];
        if (isHighSurrogate(s[i]) && i + 1 < s.size() && isLowSurrogate(s[i + 1])) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            byteOf[i + 1] = byteOf[i];
            ++i;
        } else if (isHighSurrogate(s[i]) || isLowSurrogate(s[i])) {
            // A lone surrogate has no valid UTF-8 form, so the replacement character takes its
            // place. It still fills one table entry, and later indexes stay in step.
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    byteOf[s.size()] = static_cast<int>(out.size());
    return out;
}

// One Pango layout over text[base ..].
struct Laid {
    // Laid owns one reference to the layout, which is why copying is off: two owners would release
    // it twice. Pango lines taken from the layout live no longer than it does, so reset() leaves
    // earlier PangoLine values dangling.
    PangoLayout* layout = nullptr;
    std::vector<int> byteOf;
    std::size_t base = 0;

    Laid() = default;
    Laid(const Laid&) = delete;
    Laid& operator=(const Laid&) = delete;
    ~Laid() {
        if (layout) g_object_unref(layout);
    }
    void reset() {
        if (layout) g_object_unref(layout);
        layout = nullptr;
    }
    // Finds the first index whose offset is not below `byte`. With the table 0, 1, 3, 3, 7, byte 3
    // gives index 2, the start of the pair, and byte 2, inside a character, also gives 2. A byte
    // past the end gives one more than the end index, so callers that look up text clamp the
    // result.
    std::size_t u16At(int byte) const {
        auto it = std::lower_bound(byteOf.begin(), byteOf.end(), byte);
        return base + static_cast<std::size_t>(it - byteOf.begin());
    }
    // Indexes outside the laid piece are pulled to its start or end. Needs a table from encode(),
    // which has at least the end entry even for empty text.
    int byteAt(std::size_t index) const {
        std::size_t i = index < base ? 0 : std::min(index - base, byteOf.size() - 1);
        return byteOf[i];
    }
};

// The caller gets the list with one reference and must release it. Offsets are bytes of the
// encoded text, so `byteOf` has to come from encoding the same string.
PangoAttrList* pangoAttributes(const AttributedString& s, const std::vector<int>& byteOf) {
    PangoAttrList* list = pango_attr_list_new();
    // Words broken over lines get no hyphen, as on the phone.
    pango_attr_list_insert(list, pango_attr_insert_hyphens_new(FALSE));
    const std::u16string& u = s.utf16();
    s.enumerateAttributesInRangeUsingBlock({0, s.length()}, [&](const TextAttributes& a, TextRange r, bool&) {
        guint start = static_cast<guint>(byteOf[r.location]), end = static_cast<guint>(byteOf[r.end()]);
        // The list takes over the attribute on insertion, so it isn't freed here.
        auto add = [&](PangoAttribute* at) {
            at->start_index = start;
            at->end_index = end;
            pango_attr_list_insert(list, at);
        };
        if (a.font) add(pango_attr_font_desc_new(a.font->pangoFontDescription()));
        if (a.foregroundColor) {
            const Color& c = *a.foregroundColor;
            add(pango_attr_foreground_new(channel(c.r), channel(c.g), channel(c.b)));
            // Alpha 0 means "not set" to Pango and would paint clear text opaque; 1 is the nearest
            // value to fully transparent.
            add(pango_attr_foreground_alpha_new(std::max<guint16>(1, channel(c.a))));
        }
        // A fully clear background adds nothing, so it is left out.
        if (a.backgroundColor && a.backgroundColor->a > 0) {
            const Color& c = *a.backgroundColor;
            add(pango_attr_background_new(channel(c.r), channel(c.g), channel(c.b)));
            add(pango_attr_background_alpha_new(std::max<guint16>(1, channel(c.a))));
        }
        if (a.kern && *a.kern != 0) add(pango_attr_letter_spacing_new(toPango(*a.kern)));
        if (a.underlineStyle && *a.underlineStyle != UnderlineStyle::None)
            add(pango_attr_underline_new(*a.underlineStyle == UnderlineStyle::Double ? PANGO_UNDERLINE_DOUBLE
                                                                                     : PANGO_UNDERLINE_SINGLE));
        if (a.strikethroughStyle && *a.strikethroughStyle != UnderlineStyle::None)
            add(pango_attr_strikethrough_new(TRUE));
        if (a.baselineOffset && *a.baselineOffset != 0) add(pango_attr_rise_new(toPango(*a.baselineOffset)));
        if (a.attachment) {
            // Each character of the range becomes one box of the object's size.
            const TextAttachment& t = *a.attachment;
            // Pango's y runs downwards from the baseline, so the top of the box is negative.
            // Ascent 10, descent 2 and width 12 give y = -10240, width 12288 and height 12288.
            PangoRectangle box{0, -toPango(t.ascent), toPango(t.width), toPango(t.ascent + t.descent)};
            for (std::size_t i = r.location; i < r.end(); ++i) {
                // The low half was already covered by the box of its pair. One that opens the
                // range has no high half before it here and gets its own turn.
                if (isLowSurrogate(u[i]) && i > r.location) continue;
                std::size_t next = i + 1;
                if (isHighSurrogate(u[i]) && next < r.end() && isLowSurrogate(u[next])) ++next;
                PangoAttribute* shape = pango_attr_shape_new(&box, &box);
                shape->start_index = static_cast<guint>(byteOf[i]);
                shape->end_index = static_cast<guint>(byteOf[next]);
                pango_attr_list_insert(list, shape);
                // A fallback font would move the box to that font's baseline.
                PangoAttribute* own = pango_attr_fallback_new(FALSE);
                own->start_index = shape->start_index;
                own->end_index = shape->end_index;
                pango_attr_list_insert(list, own);
            }
        }
    });
    return list;
}

struct LayoutParams {
    int width = -1;  // Pango units, -1: no wrapping
    int indent = 0;
    PangoWrapMode wrap = PANGO_WRAP_WORD_CHAR;
    PangoEllipsizeMode ellipsize = PANGO_ELLIPSIZE_NONE;
    bool justify = false;
};

// Replaces whatever `laid` held, so lines read from it before this call must not be used
// afterwards. `base` is where `s` starts in the full text; u16At() adds it back.
void layOut(Laid& laid, const AttributedString& s, std::size_t base, const LayoutParams& p) {
    laid.reset();
    laid.base = base;
    std::string utf8 = encode(s.utf16(), laid.byteOf);
    PangoLayout* layout = pango_layout_new(Font::pangoContext());
    // Paragraph direction comes from the context, not from the first strong character of the text.
    pango_layout_set_auto_dir(layout, FALSE);
    pango_layout_set_font_description(layout, TextLayout::defaultFont()->pangoFontDescription());
    // Pango copies the bytes, so the local string may go out of scope.
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    PangoAttrList* attrs = pangoAttributes(s, laid.byteOf);
    pango_layout_set_attributes(layout, attrs);
    // The layout holds its own reference by now; this drops ours.
    pango_attr_list_unref(attrs);
    pango_layout_set_width(layout, p.width);
    pango_layout_set_wrap(layout, p.wrap);
    pango_layout_set_indent(layout, p.indent);
    pango_layout_set_ellipsize(layout, p.ellipsize);
    pango_layout_set_justify(layout, p.justify);
    laid.layout = layout;
}

struct PangoLine {
    // Borrowed from the layout, not owned.
    PangoLayoutLine* line;
    Float pangoX;  // where Pango puts the line inside its layout (indent)
    Float ascent, descent, width;
    bool paragraphStart;
};

std::vector<PangoLine> pangoLines(const Laid& laid) {
    std::vector<PangoLine> out;
    PangoLayoutIter* iter = pango_layout_get_iter(laid.layout);
    // Pango gives even an empty text one line, so the body can run before the first test.
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle inLayout, own;
        // The iterator reports the line's place inside the layout, the line itself reports extents
        // around its own baseline. There y = -12288 and height = 15360 mean ascent 12 and descent
        // 3.
        pango_layout_iter_get_line_extents(iter, nullptr, &inLayout);
        pango_layout_line_get_extents(line, nullptr, &own);
        out.push_back({line, fromPango(inLayout.x), fromPango(-own.y), fromPango(own.y + own.height),
                       fromPango(own.width), line->is_paragraph_start != 0});
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return out;
}

// The share of the spare width that goes to the left of a line: with 30 spare, Center moves it by
// 15 and Right by 30. Justified stays at 0, since Pango stretches those lines itself.
Float flushFactor(TextAlignment a) {
    switch (a) {
        case TextAlignment::Center: return 0.5;
        case TextAlignment::Right: return 1;
        default: return 0;
    }
}

// The measure key: everything that moves a line break or a size. Colours, links and
// custom attributes only paint, and pictures count by their metrics alone. There is no
// device scale to add: every measure uses the same 72 dpi context.
class MeasureKey {
public:
    // Appends the raw bytes of a plain value. Styles and attributes have overloads that go field
    // by field, because padding inside a struct could make equal values give different keys.
    template <class T>
    void put(const T& v) {
        char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        key_.append(bytes, sizeof(T));
    }
    // The length goes first, so "ab" then "c" can't give the same bytes as "a" then "bc".
    void put(const std::string& s) {
        put(s.size());
        key_ += s;
    }
    template <class T>
    void putOptional(const std::optional<T>& v) {
        // The flag keeps an unset value apart from one set to zero.
        put(v.has_value());
        if (v) put(*v);
    }
    void put(const ParagraphStyle& p) {
        put(p.lineSpacing);
        put(p.paragraphSpacing);
        put(p.alignment);
        put(p.lineBreakMode);
        put(p.firstLineHeadIndent);
        put(p.headIndent);
        put(p.tailIndent);
        put(p.minimumLineHeight);
        put(p.maximumLineHeight);
    }
    void put(const TextAttributes& a) {
        put(a.font != nullptr);
        if (a.font) {
            put(a.font->familyName());
            put(a.font->weight());
            put(a.font->pointSize());
        }
        putOptional(a.paragraphStyle);
        putOptional(a.kern);
        putOptional(a.underlineStyle);
        putOptional(a.strikethroughStyle);
        putOptional(a.baselineOffset);
        put(a.attachment != nullptr);
        if (a.attachment) {
            put(a.attachment->ascent);
            put(a.attachment->descent);
            put(a.attachment->width);
        }
    }
    // Moves the key out, so it must be the last call on the object.
    std::string take() { return std::move(key_); }

private:
    std::string key_;
};

// Built from the text as given plus the container's defaults, without filling them in first. A new
// container field or attribute that affects sizes has to be added to the key, or two different
// layouts would share one cached measure.
std::string measureKey(const AttributedString& text, const TextContainer& c) {
    MeasureKey k;
    k.put(c.size.width);
    k.put(c.size.height);
    k.put(c.numberOfLines);
    k.put(c.truncatesLastVisibleLine);
    k.put(c.usesFontLeading);
    k.put(c.singleLine);
    k.put(c.defaults);
    const std::u16string& u = text.utf16();
    k.put(u.size());
    // Raw UTF-16 units, so a lone surrogate stays distinct from the replacement character it is
    // laid out as.
    std::string chars(reinterpret_cast<const char*>(u.data()), u.size() * sizeof(char16_t));
    k.put(chars);
    text.enumerateAttributesInRangeUsingBlock({0, text.length()}, [&](const TextAttributes& a, TextRange r, bool&) {
        // The run length records where the attributes change; without it, the same styles split at
        // another place could look alike.
        k.put(r.length);
        k.put(a);
    });
    return k.take();
}

}  // namespace

// Visible::laid points at `main` or `tail` of the same Impl, so an Impl must stay at one address.
// `visible` and `lines` run in parallel: the first keeps the Pango side, the second what callers
// see.
struct TextLayout::Impl {
    struct Visible {
        const Laid* laid;
        PangoLine pango;
        Float indent;  // head indent of the line
        TextLine info;
    };

    AttributedString source;  // as given; laid out on first need
    bool built = false;
    // Set by a cache hit or by ensureBuilt(). After a hit `built` may still be false and `lines`
    // empty, so code that needs lines must call ensureBuilt() itself.
    std::optional<TextMeasure> measured;
    AttributedString text;  // with the container's defaults filled in
    TextContainer container;
    ParagraphStyle style;
    Laid main, tail;
    std::vector<Visible> visible;
    std::vector<TextLine> lines;
    std::size_t total = 0;
    bool truncated = false;
    Size used;

    void build(const AttributedString& source);
    void ensureBuilt();
    // The sizes, from the shared cache when this text was measured before.
    const TextMeasure& measure();
    Float lineHeight(const PangoLine& l, std::size_t at) const;
    bool truncateLast(LineBreakMode mode, Float width);
    std::vector<TextRun> runs(std::size_t lineIndex) const;
};

// Adds the leading of the font at `at` if asked, then applies the style's limits. Ascent 11,
// descent 3 and leading 1 give 15; a minimum of 20 raises that to 20, and a maximum of 18 then
// cuts it to 18, so the maximum wins over the minimum.
Float TextLayout::Impl::lineHeight(const PangoLine& l, std::size_t at) const {
    Float h = l.ascent + l.descent;
    if (container.usesFontLeading && at < text.length()) {
        FontPtr f = text.attributesAtIndexEffectiveRange(at).font;
        if (f) h += f->leading();
    }
    h = std::max(h, style.minimumLineHeight);
    // A maximum of zero means no upper limit.
    if (style.maximumLineHeight > 0) h = std::min(h, style.maximumLineHeight);
    return h;
}

// Runs build() once and derives the measure from the result, so a built layout has `measured` set
// as well.
void TextLayout::Impl::ensureBuilt() {
    if (built) return;
    built = true;
    build(source);
    // `text` holds the filled copy from here on, so the original can go. measure() makes its key
    // from `source` and therefore has to do so before calling this.
    source = AttributedString();
    TextMeasure m;
    m.used = used;
    m.firstBaseline = lines.empty() ? 0 : lines[0].origin.y;
    m.lines = lines.size();
    m.total = total;
    m.truncated = truncated;
    measured = m;
}

const TextMeasure& TextLayout::Impl::measure() {
    if (measured) return *measured;
    std::string key = measureKey(source, container);
    // A miss leaves `measured` empty, and ensureBuilt() below fills it.
    if ((measured = TextMeasureCache::shared().find(key))) return *measured;
    ensureBuilt();
    TextMeasureCache::shared().insert(key, *measured);
    return *measured;
}

void TextLayout::Impl::build(const AttributedString& source) {
    MutableAttributedString filled(source);
    TextAttributes defaults = container.defaults;
    if (!defaults.font) defaults.font = TextLayout::defaultFont();
    filled.fillAttributesFrom(defaults);
    text = std::move(filled);
    // The paragraph style of the first character governs the whole text; styles that start later
    // have no say in indents, spacing or alignment.
    style = text.length() ? text.attributesAtIndexEffectiveRange(0).paragraphStyle.value_or(ParagraphStyle{})
                          : defaults.paragraphStyle.value_or(ParagraphStyle{});
    // Empty text leaves no lines and a total of 0. Past this point there is at least one visible
    // line, which the visible.back() calls need.
    if (text.length() == 0) return;

    const Float W = limited(container.size.width) ? container.size.width : 0;
    const Float H = limited(container.size.height) ? container.size.height : 0;
    const std::size_t maxLines =
        container.numberOfLines > 0 ? static_cast<std::size_t>(container.numberOfLines) : static_cast<std::size_t>(-1);
    // One clipped line isn't wrapped: it runs on past the width instead of ending at the last word
    // that fits.
    const bool wraps = W > 0 && !container.singleLine &&
                       !(maxLines == 1 && style.lineBreakMode == LineBreakMode::Clip);

    const Float first = style.firstLineHeadIndent, head = style.headIndent;
    // A positive tail indent is measured from the leading edge, zero or a negative one from the
    // trailing edge. With W = 300, both 280 and -20 give an inset of 20. A positive one without a
    // width has nothing to measure against and counts as 0.
    const Float tailInset = style.tailIndent > 0 ? (W > 0 ? std::max<Float>(0, W - style.tailIndent) : 0)
                                                 : -style.tailIndent;
    // Pango wraps from the smaller of the two indents and gets the difference as its own indent.
    // First 30, head 10 and W = 300 give width 290 and indent 20, so the first line has 270 and
    // the rest 290. First 0 and head 15 give indent -15, which Pango takes as a hanging indent.
    const Float base = std::min(first, head);
    LayoutParams params;
    // A negative width would switch wrapping off, so a too narrow container gets 0.
    if (wraps) params.width = std::max(0, toPango(W - base - tailInset));
    params.indent = toPango(first - head);
    params.wrap = style.lineBreakMode == LineBreakMode::CharWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR;
    params.justify = wraps && style.alignment == TextAlignment::Justified;
    layOut(main, text, 0, params);

    std::vector<PangoLine> all = pangoLines(main);
    total = all.size();
    Float top = 0;
    for (std::size_t i = 0; i < all.size() && visible.size() < maxLines; ++i) {
        const PangoLine& l = all[i];
        std::size_t start = main.u16At(l.line->start_index);
        Float h = lineHeight(l, start);
        // The first line stays even when it is taller than the container. The small tolerance
        // keeps rounding from dropping a line that fits exactly: with H = 40 and lines of 20, two
        // stay and the third stops at 60.
        if (H > 0 && !visible.empty() && top + h > H + 0.001) break;
        // A line's range runs to the start of the next one, so it takes in the paragraph break and
        // leaves no gap between lines.
        std::size_t end = i + 1 < all.size() ? main.u16At(all[i + 1].line->start_index) : text.length();
        Visible v{&main, l, l.paragraphStart ? first : head, {}};
        v.info.range = {start, end - start};
        v.info.ascent = l.ascent;
        v.info.descent = l.descent;
        // The baseline is measured up from the bottom of the line, so extra height goes above the
        // letters. Top 0, height 20 and descent 3 put it at 17.
        v.info.origin.y = top + h - l.descent;
        // x is filled in by the alignment pass below, once the widths are final.
        v.info.rect = Rect(0, top, l.width, h);
        visible.push_back(v);
        top += h + style.lineSpacing;
        if (i + 1 < all.size() && all[i + 1].paragraphStart) top += style.paragraphSpacing;
    }

    if (visible.size() < total) {
        truncated = true;
        // Head and middle truncation apply when a single line is visible; with more, the ellipsis
        // goes to the tail of the last one. If neither the style nor the container asks for an
        // ellipsis, the extra lines are just left out and `truncated` still says so.
        std::optional<LineBreakMode> mode;
        if (isTruncating(style.lineBreakMode))
            mode = visible.size() > 1 ? LineBreakMode::TruncateTail : style.lineBreakMode;
        else if (container.truncatesLastVisibleLine)
            mode = LineBreakMode::TruncateTail;
        if (mode) truncateLast(*mode, W > 0 ? W - visible.back().indent - tailInset : 0);
    }

    // Has to follow truncateLast(), which changes the width of the last line.
    Float widest = 0;
    for (auto& v : visible) widest = std::max(widest, v.indent + v.pango.width);
    for (auto& v : visible) {
        // Without a width limit, lines align against the widest one. With W = 300, no insets and a
        // centred line of 200, x is 50. A line wider than its space starts at its indent, not left
        // of it.
        Float avail = (W > 0 ? W - tailInset : widest) - v.indent;
        Float x = v.indent + flushFactor(style.alignment) * std::max<Float>(0, avail - v.pango.width);
        v.info.origin.x = x;
        v.info.rect.origin.x = x;
        v.info.rect.size.width = v.pango.width;
        lines.push_back(v.info);
    }
    // Ends at the bottom of the last line, so the spacing added after it isn't counted.
    used = {widest, visible.back().info.rect.maxY()};
}

// Lays the last visible line out again as one line running to the end of its paragraph,
// shortened with an ellipsis; one is added when later paragraphs are left out.
bool TextLayout::Impl::truncateLast(LineBreakMode mode, Float width) {
    Visible& last = visible.back();
    const std::u16string& u = text.utf16();
    std::size_t start = last.info.range.location, end = start;
    while (end < u.size() && !isParagraphBreak(u[end])) ++end;
    bool moreAfter = end < u.size();

    LayoutParams params;
    // No indent goes to Pango here: the caller has already taken it off the width, and build()
    // adds it when it places the line.
    params.width = width > 0 ? std::max(0, toPango(width)) : -1;
    params.ellipsize = mode == LineBreakMode::TruncateHead     ? PANGO_ELLIPSIZE_START
                       : mode == LineBreakMode::TruncateMiddle ? PANGO_ELLIPSIZE_MIDDLE
                                                               : PANGO_ELLIPSIZE_END;
    MutableAttributedString piece(text.attributedSubstringFromRange({start, end - start}));
    // `start` as the base makes u16At() give indexes of the full text, not of the piece.
    layOut(tail, piece, start, params);
    // Pango adds an ellipsis when the piece is too wide. If it fits but more text follows, one is
    // appended by hand: "Hello\nWorld" cut to one line becomes "Hello…". The second layout lets
    // Pango shorten the piece if the added character no longer fits.
    if (!pango_layout_is_ellipsized(tail.layout) && moreAfter) {
        // An empty paragraph has no last character, so the style comes from the break at `start`,
        // which exists because `moreAfter` holds.
        TextAttributes a = text.attributesAtIndexEffectiveRange(end > start ? end - 1 : start);
        // Otherwise the ellipsis would be laid out as another picture box.
        a.attachment.reset();
        piece.appendAttributedString(AttributedString("\u2026", a));
        layOut(tail, piece, start, params);
    }
    std::vector<PangoLine> tl = pangoLines(tail);
    if (tl.empty()) return false;
    Float top = last.info.rect.origin.y;
    Float h = lineHeight(tl[0], start);
    // `laid` and `pango` must change together: the new line's byte offsets make sense only with
    // the table of `tail`. The range and the indent stay as build() set them.
    last.laid = &tail;
    last.pango = tl[0];
    last.info.truncated = true;
    last.info.ascent = tl[0].ascent;
    last.info.descent = tl[0].descent;
    last.info.origin.y = top + h - tl[0].descent;
    last.info.rect = Rect(0, top, tl[0].width, h);
    return true;
}

std::vector<TextRun> TextLayout::Impl::runs(std::size_t lineIndex) const {
    std::vector<TextRun> out;
    if (lineIndex >= visible.size()) return out;
    const Visible& v = visible[lineIndex];
    Float x = v.info.origin.x;
    // Pango lists the runs from left to right as they appear, so adding up widths gives x even
    // when directions mix and the text ranges don't ascend.
    for (GSList* l = v.pango.line->runs; l; l = l->next) {
        auto* gi = static_cast<PangoGlyphItem*>(l->data);
        TextRun r;
        r.lineIndex = lineIndex;
        std::size_t a = v.laid->u16At(gi->item->offset), b = v.laid->u16At(gi->item->offset + gi->item->length);
        // u16At() may answer one past the end; the clamp keeps both ends inside the text.
        a = std::min(a, text.length());
        b = std::min(b, text.length());
        r.range = {a, b - a};
        // Visible lines exist only for non-empty text, so length() - 1 can't wrap around.
        r.attributes = text.attributesAtIndexEffectiveRange(std::min(a, text.length() - 1));
        r.width = fromPango(pango_glyph_string_get_width(gi->glyphs));
        if (r.attributes.attachment) {
            r.ascent = r.attributes.attachment->ascent;
            r.descent = r.attributes.attachment->descent;
        } else {
            PangoRectangle logical;
            pango_glyph_string_extents(gi->glyphs, gi->item->analysis.font, nullptr, &logical);
            r.ascent = fromPango(-logical.y);
            r.descent = fromPango(logical.y + logical.height);
        }
        // Raised text and fallback fonts aligned to the line's baseline sit off it.
        r.origin = {x, v.info.origin.y - fromPango(gi->y_offset)};
        r.rect = Rect(x, r.origin.y - r.ascent, r.width, r.ascent + r.descent);
        // An odd bidi level means right to left.
        r.rightToLeft = (gi->item->analysis.level & 1) != 0;
        out.push_back(std::move(r));
        x += out.back().width;
    }
    return out;
}

// Nothing is laid out yet, so a layout that is only asked for its size may never need Pango.
TextLayout::TextLayout(const AttributedString& text, const TextContainer& container) : impl_(new Impl) {
    impl_->container = container;
    impl_->source = text;
}

TextLayout::~TextLayout() = default;
TextLayout::TextLayout(TextLayout&&) noexcept = default;
TextLayout& TextLayout::operator=(TextLayout&&) noexcept = default;

Size TextLayout::usedSize() const { return impl_->measure().used; }
std::size_t TextLayout::numberOfLines() const { return impl_->measure().lines; }
std::size_t TextLayout::totalNumberOfLines() const { return impl_->measure().total; }
bool TextLayout::isTruncated() const { return impl_->measure().truncated; }
const std::vector<TextLine>& TextLayout::lines() const {
    impl_->ensureBuilt();
    return impl_->lines;
}

// Layouts that were already measured keep their own copy of the result.
void TextLayout::clearMeasureCache() { TextMeasureCache::shared().clear(); }

void TextLayout::enumerateLinesUsingBlock(const std::function<void(const TextLine&, bool& stop)>& block) const {
    impl_->ensureBuilt();
    bool stop = false;
    for (const TextLine& l : impl_->lines) {
        // `stop` is checked after the call, so the block has seen the line on which it stops.
        block(l, stop);
        if (stop) return;
    }
}

void TextLayout::enumerateRunsUsingBlock(const std::function<void(const TextRun&, bool& stop)>& block) const {
    impl_->ensureBuilt();
    bool stop = false;
    for (std::size_t i = 0; i < impl_->visible.size(); ++i)
        for (const TextRun& r : impl_->runs(i)) {
            block(r, stop);
            if (stop) return;
        }
}

std::vector<TextRun> TextLayout::runsOfLine(std::size_t lineIndex) const {
    impl_->ensureBuilt();
    return impl_->runs(lineIndex);
}

// Gives no index between lines, beside the letters of a line, or above and below the text.
std::optional<std::size_t> TextLayout::characterIndexAtPoint(Point p) const {
    impl_->ensureBuilt();
    for (const auto& v : impl_->visible) {
        const Rect& r = v.info.rect;
        // The bottom edge belongs to the next line, so a point on a shared edge matches one line.
        if (p.y < r.minY() || p.y >= r.maxY()) continue;
        Float x = p.x - v.info.origin.x;
        if (x < 0 || x >= v.pango.width) return std::nullopt;
        int index = 0, trailing = 0;
        // `trailing` is not used: a point on the right half of a character still gives that
        // character, not the one after it.
        pango_layout_line_x_to_index(v.pango.line, toPango(x), &index, &trailing);
        std::size_t u = v.laid->u16At(index);
        if (u >= impl_->text.length()) u = impl_->text.length() - 1;
        return u;
    }
    return std::nullopt;
}

// Gives at most one rectangle per visible line, with the full line height. Lines the range doesn't
// touch add none.
std::vector<Rect> TextLayout::rectsForCharacterRange(TextRange range) const {
    impl_->ensureBuilt();
    std::vector<Rect> out;
    range = impl_->text.clampRange(range);
    if (range.length == 0) return out;
    for (const auto& v : impl_->visible) {
        PangoLayoutLine* line = v.pango.line;
        // Taken from Pango's line, which leaves out the paragraph break, so a range covering only
        // the break gives no rectangle.
        std::size_t lineStart = v.laid->u16At(line->start_index);
        std::size_t lineEnd = v.laid->u16At(line->start_index + line->length);
        std::size_t a = std::max(range.location, lineStart), b = std::min(range.end(), lineEnd);
        if (a >= b) continue;
        int* ranges = nullptr;
        int n = 0;
        pango_layout_line_get_x_ranges(line, v.laid->byteAt(a), v.laid->byteAt(b), &ranges, &n);
        // Mixed directions can split the range into several stretches; they are merged from the
        // leftmost to the rightmost edge. 10..30 and 50..80 give 10..80, with the gap included.
        Float x0 = INFINITY, x1 = -INFINITY;
        for (int i = 0; i < n; ++i) {
            x0 = std::min(x0, fromPango(ranges[2 * i]));
            x1 = std::max(x1, fromPango(ranges[2 * i + 1]));
        }
        g_free(ranges);
        // Without stretches x0 and x1 are still infinite and must not reach a Rect.
        if (n == 0) continue;
        // Pango counts from the layout's edge, indent included; lines are placed by us.
        Float shift = v.info.origin.x - v.pango.pangoX;
        out.push_back(Rect(x0 + shift, v.info.rect.origin.y, x1 - x0, v.info.rect.size.height));
    }
    return out;
}

Rect TextLayout::boundingRectForCharacterRange(TextRange range) const {
    // The null rect marks "nothing yet", so a range without rectangles can be told apart and comes
    // back as Rect().
    Rect u = Rect::null();
    for (const Rect& r : rectsForCharacterRange(range)) u = u.unionWith(r);
    return u.isNull() ? Rect() : u;
}

void TextLayout::drawAtPoint(cairo_t* cr, Point origin) const {
    if (!cr) return;
    impl_->ensureBuilt();
    // Used for text that has no colour attribute of its own.
    Color ink = impl_->container.defaults.foregroundColor.value_or(Color::black());
    cairo_save(cr);
    for (std::size_t i = 0; i < impl_->visible.size(); ++i) {
        const auto& v = impl_->visible[i];
        cairo_set_source_rgba(cr, ink.r, ink.g, ink.b, ink.a);
        // Pango draws the line from its baseline, so the current point is the baseline origin and
        // not the top left corner.
        cairo_move_to(cr, origin.x + v.info.origin.x, origin.y + v.info.origin.y);
        pango_cairo_show_layout_line(cr, v.pango.line);
        // Pango leaves room for attachments but knows nothing of their content, so they are drawn
        // here, after the line's text.
        for (const TextRun& r : impl_->runs(i)) {
            const auto& t = r.attributes.attachment;
            if (!t || !t->draw) continue;
            // Keeps changes a draw callback makes to the cairo state away from the lines that
            // follow.
            cairo_save(cr);
            t->draw(cr, r.rect.offsetBy(origin.x, origin.y));
            cairo_restore(cr);
        }
    }
    cairo_restore(cr);
}

Rect TextLayout::boundingRectWithSizeOptions(const AttributedString& text, Size size, unsigned options) {
    TextContainer c;
    // Without the line-fragment option the text is measured unwrapped and the given size is
    // ignored. Truncating the last visible line then has no effect either.
    c.singleLine = !(options & StringDrawingUsesLineFragmentOrigin);
    c.size = c.singleLine ? Size{} : size;
    c.truncatesLastVisibleLine = !c.singleLine && (options & StringDrawingTruncatesLastVisibleLine);
    c.usesFontLeading = options & StringDrawingUsesFontLeading;
    TextLayout layout(text, c);
    // Goes through measure() so that repeated calls with the same input can be answered from the
    // cache. With a first baseline of 11, the rectangle of a single-line measure starts at y =
    // -11.
    const TextMeasure& m = layout.impl_->measure();
    Size used = m.used;
    // Without the line-fragment origin the rect is measured from the first baseline.
    Float y = c.singleLine && m.lines > 0 ? -m.firstBaseline : 0;
    return Rect(0, y, used.width, used.height);
}

Rect TextLayout::boundingRectWithSizeOptionsAttributes(const std::string& text, Size size, unsigned options,
                                                       const TextAttributes& attributes) {
    return boundingRectWithSizeOptions(AttributedString(text, attributes), size, options);
}

Size TextLayout::sizeWithAttributes(const std::string& text, const TextAttributes& attributes) {
    TextContainer c;
    // No width reaches Pango, so only paragraph breaks start new lines.
    c.singleLine = true;
    return TextLayout(AttributedString(text, attributes), c).usedSize();
}

Size TextLayout::sizeWithFont(const std::string& text, const FontPtr& font) {
    TextAttributes a;
    a.font = font;
    return sizeWithAttributes(text, a);
}

FontPtr TextLayout::defaultFont() {
    // Made on the first call in a thread and then kept for that thread, so threads don't share the
    // pointer.
    thread_local FontPtr font = Font::fontWithNameSize("Helvetica", 12);
    return font;
}

}  // namespace ui
