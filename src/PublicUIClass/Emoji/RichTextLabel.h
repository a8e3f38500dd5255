#pragma once
// A label for attributed text with insets, line spacing, vertical alignment and tappable
// link ranges. Subclasses get a hook after each drawn layout and a first say on link taps.

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/View.h"

typedef struct _cairo cairo_t;

namespace ui {
class TextLayout;
}

namespace kvr {

class RichTextLabel;

// A found link: its range in the text and the text the finder stored with it.
struct TextCheckingResult {
    ui::TextRange range{0, 0};
    std::string replacementString;
};

class RichTextLabelDelegate {
public:
    virtual ~RichTextLabelDelegate() = default;
    virtual void richTextLabelDidSelectLink(RichTextLabel& label, const TextCheckingResult& result) {
        (void)label, (void)result;
    }
};

enum class VerticalAlignment { Center, Top, Bottom };

class RichTextLabel : public ui::View {
public:
    // nil, plain text or attributed text.
    using Text = std::variant<std::monostate, std::string, ui::AttributedString>;

    static std::shared_ptr<RichTextLabel> create(const ui::Rect& frame = {}) { return ui::make<RichTextLabel>(frame); }

    // Attributed text is stored as given and the links are cleared; plain text goes
    // through setTextApplyingLabelAttributes.
    virtual void setText(const Text& text);
    // The label's font, colour and paragraph style over the whole text (other attributes
    // stay), then setText.
    void setTextApplyingLabelAttributes(const ui::AttributedString& text);
    const std::optional<ui::AttributedString>& attributedText() const { return attributedText_; }

    const ui::FontPtr& font() const { return font_; }
    virtual void setFont(ui::FontPtr font);
    ui::Color textColor() const { return textColor_; }
    void setTextColor(ui::Color color) { textColor_ = color; setNeedsDisplay(); }
    ui::TextAlignment textAlignment() const { return textAlignment_; }
    void setTextAlignment(ui::TextAlignment a) { textAlignment_ = a; setNeedsDisplay(); }
    ui::LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    virtual void setLineBreakMode(ui::LineBreakMode mode) { lineBreakMode_ = mode; setNeedsDisplay(); }
    long numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(long n) { numberOfLines_ = n; setNeedsDisplay(); }
    ui::Float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(ui::Float s) { lineSpacing_ = s; setNeedsDisplay(); }
    ui::EdgeInsets textInsets() const { return textInsets_; }
    void setTextInsets(const ui::EdgeInsets& i) { textInsets_ = i; setNeedsDisplay(); }
    VerticalAlignment verticalAlignment() const { return verticalAlignment_; }
    void setVerticalAlignment(VerticalAlignment v) { verticalAlignment_ = v; setNeedsDisplay(); }

    const ui::TextAttributes& linkAttributes() const { return linkAttributes_; }
    void setLinkAttributes(const ui::TextAttributes& a) { linkAttributes_ = a; }
    const ui::TextAttributes& activeLinkAttributes() const { return activeLinkAttributes_; }
    void setActiveLinkAttributes(const ui::TextAttributes& a) { activeLinkAttributes_ = a; }
    const std::vector<TextCheckingResult>& links() const { return links_; }
    void addLinkWithTextCheckingResult(const TextCheckingResult& result);
    // The link under a point of the label's bounds.
    std::optional<TextCheckingResult> linkAtPoint(ui::Point p) const;

    std::shared_ptr<RichTextLabelDelegate> richTextDelegate() const { return delegate_.lock(); }
    void setRichTextDelegate(const std::shared_ptr<RichTextLabelDelegate>& d) { delegate_ = d; }

    // The text's size within `size`, rounded up, plus the text insets.
    ui::Size sizeThatFits(ui::Size size) const override;
    void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

    void touchesBeganWithEvent(const ui::TouchSet& touches, ui::Event* event) override;
    void touchesMovedWithEvent(const ui::TouchSet& touches, ui::Event* event) override;
    void touchesEndedWithEvent(const ui::TouchSet& touches, ui::Event* event) override;
    void touchesCancelledWithEvent(const ui::TouchSet& touches, ui::Event* event) override;

protected:
    explicit RichTextLabel(const ui::Rect& frame) : ui::View(frame) {}

    // After the layout was drawn at `textRect` (with its top left at the rect's origin).
    virtual void drawTextLayoutInRect(const ui::TextLayout& layout, const ui::Rect& textRect, cairo_t* cr) {
        (void)layout, (void)textRect, (void)cr;
    }
    // A pressed link was let go over itself; true when handled (the delegate is not told).
    virtual bool didSelectLink(const TextCheckingResult& result) { (void)result; return false; }

    // The text as drawn: link attributes applied, the pressed one highlighted.
    ui::AttributedString displayedText() const;
    ui::TextLayout layoutForWidth(ui::Float width, bool forDrawing) const;
    // Where the layout of the bounds is drawn.
    ui::Rect textRectForBounds(const ui::Rect& bounds, const ui::TextLayout& layout) const;

private:
    std::optional<ui::AttributedString> attributedText_;
    ui::FontPtr font_;
    ui::Color textColor_ = ui::Color::black();
    ui::TextAlignment textAlignment_ = ui::TextAlignment::Natural;
    ui::LineBreakMode lineBreakMode_ = ui::LineBreakMode::TruncateTail;
    long numberOfLines_ = 1;
    ui::Float lineSpacing_ = 0;
    ui::EdgeInsets textInsets_{};
    VerticalAlignment verticalAlignment_ = VerticalAlignment::Center;
    ui::TextAttributes linkAttributes_;
    ui::TextAttributes activeLinkAttributes_;
    std::vector<TextCheckingResult> links_;
    std::optional<std::size_t> activeLink_;
    std::weak_ptr<RichTextLabelDelegate> delegate_;
};

}  // namespace kvr
