#pragma once
// A text view that draws an attributed hint where its first line would start, while empty.

#include <memory>
#include <optional>
#include <string>

#include "Base/TextInput/BaseTextView.h"
#include "Platform/UI/AttributedString.h"

namespace kvr {

class PlaceholderTextView : public BaseTextView {
public:
    static std::shared_ptr<PlaceholderTextView> initWithFrame(const ui::Rect& frame = {}) {
        return ui::make<PlaceholderTextView>(frame);
    }
    ~PlaceholderTextView() override;

    std::string placeholder() const { return attributedPlaceholder_ ? attributedPlaceholder_->string() : std::string(); }
    // nullopt clears the hint; the same text as now changes nothing.
    void setPlaceholder(const std::optional<std::string>& placeholder);
    const std::optional<ui::AttributedString>& attributedPlaceholder() const { return attributedPlaceholder_; }
    void setAttributedPlaceholder(const std::optional<ui::AttributedString>& placeholder);
    // How many times a hint was built and stored.
    long placeholderBuilds() const { return placeholderBuilds_; }

    void setText(const std::string& text) override;
    void insertText(const std::string& text) override;
    void setAttributedText(const ui::AttributedString& text) override;
    void setContentInset(const ui::EdgeInsets& inset) override;
    void setFont(ui::FontPtr font) override;
    void setTextAlignment(ui::TextAlignment alignment) override;

    ui::Rect placeholderRectForBounds(const ui::Rect& bounds) const;
    void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;
    void textChanged() { setNeedsDisplay(); }

protected:
    explicit PlaceholderTextView(const ui::Rect& frame) : BaseTextView(frame) {}
    void init() override;

private:
    std::optional<ui::AttributedString> attributedPlaceholder_;
    long placeholderBuilds_ = 0;
};

}  // namespace kvr
