#pragma once
// A label that draws its text inside insets; its measured size is the plain label's.

#include "Platform/UI/Label.h"

namespace kvr {

class RVUILabel : public ui::Label {
public:
    static std::shared_ptr<RVUILabel> initWithFramePadding(const ui::Rect& frame, const ui::EdgeInsets& padding) {
        return ui::make<RVUILabel>(frame, padding);
    }
    const ui::EdgeInsets& padding() const { return padding_; }
    void drawTextInRect(const ui::Rect& rect) override;

protected:
    RVUILabel(const ui::Rect& frame, const ui::EdgeInsets& padding) : Label(frame), padding_(padding) {}

private:
    ui::EdgeInsets padding_;
};

}  // namespace kvr
