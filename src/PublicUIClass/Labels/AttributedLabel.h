#pragma once
// A label whose text can be coloured, set in other fonts and underlined range by range
// after it was given; the ranges show at the next redraw.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/Label.h"

namespace kvr {

class AttributedLabel : public ui::Label {
public:
    static std::shared_ptr<AttributedLabel> initWithFrame(const ui::Rect& frame) {
        return ui::make<AttributedLabel>(frame);
    }

    // The shown text, rebuilt without attributes whenever the text is set.
    const std::optional<ui::MutableAttributedString>& attString() const { return attString_; }
    void setText(const std::string& text) override;
    void setTextNil();

    // Each does nothing for a range outside the text (positions in UTF-16 units).
    void setColorFromIndexLength(const ui::Color& color, std::int64_t location, std::int64_t length);
    void setFontFromIndexLength(const ui::FontPtr& font, std::int64_t location, std::int64_t length);
    void setStyleFromIndexLength(std::int32_t style, std::int64_t location, std::int64_t length);

    // Draws attString on one line from the top left (no wrapping).
    void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

protected:
    explicit AttributedLabel(const ui::Rect& frame) : ui::Label(frame) {}

private:
    std::optional<ui::TextRange> checkedRange(std::int64_t location, std::int64_t length) const;
    std::optional<ui::MutableAttributedString> attString_;
};

}  // namespace kvr
