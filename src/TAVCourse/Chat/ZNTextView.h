#pragma once
// A multi-line input with a grey hint laid over it (a second, read-only text view, so the
// hint lines up with typed text) that shows only while the input is empty.

#include <memory>
#include <string>

#include "Platform/UI/TextView.h"

namespace kvr {

class ZNTextView : public ui::TextView {
public:
    static std::shared_ptr<ZNTextView> initWithFrame(const ui::Rect& frame = {}) { return ui::make<ZNTextView>(frame); }
    ~ZNTextView() override;

    const std::shared_ptr<ui::TextView>& placeHolderLabel() const { return placeHolderLabel_; }
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(const std::string& text);
    void setPlaceholderColor(const ui::Color& color);
    void setPlaceholderFont(ui::FontPtr font);
    double leftOffset() const { return leftOffset_; }
    void setLeftOffset(double offset);

    void setText(const std::string& text) override;
    void layoutSubviews() override;
    void textChanged();

protected:
    explicit ZNTextView(const ui::Rect& frame) : ui::TextView(frame) {}
    void init() override;

private:
    void placeHint();

    std::shared_ptr<ui::TextView> placeHolderLabel_;
    std::string placeholder_;
    double leftOffset_ = 10;
};

}  // namespace kvr
