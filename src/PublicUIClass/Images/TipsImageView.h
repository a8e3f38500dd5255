#pragma once
// A themed picture with a short hint centred near its bottom edge (an empty state).

#include <memory>
#include <string>

#include "Platform/UI/ImageView.h"

namespace ui {
class Label;
}

namespace kvr {

class TipsImageView : public ui::ImageView {
public:
    static std::shared_ptr<TipsImageView> initWithFrame(const ui::Rect& frame) { return ui::make<TipsImageView>(frame); }
    static std::shared_ptr<TipsImageView> initWithFrameLoadImageNameImageBundle(const ui::Rect& frame,
                                                                                const std::string& name,
                                                                                const std::string& bundle);
    const std::string& tipsText() const { return tipsText_; }
    void setTipsText(const std::string& text);
    // Made on first use with the frame the view has then.
    const std::shared_ptr<ui::Label>& tipsLabel();
    void layoutSubviews() override;

protected:
    explicit TipsImageView(const ui::Rect& frame) : ui::ImageView(frame) {}
    void init() override;

private:
    std::string tipsText_;
    std::shared_ptr<ui::Label> tipsLabel_;
};

}  // namespace kvr
