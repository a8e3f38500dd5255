#pragma once
// The player's centre panel: the seek target against the length next to a forward or back
// picture (kinds 2, 3), a download message (0, 1) or a volume display (4, 5).

#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace kvr {

class KVRPlayerControllView : public ui::View {
public:
    static std::shared_ptr<KVRPlayerControllView> init_() { return ui::make<KVRPlayerControllView>(ui::Rect{}); }

    void controllViewShowInViewWithTpyeLeftContentRightContentMidContent(const std::shared_ptr<ui::View>& view,
                                                                       unsigned type, const std::string& left,
                                                                       const std::string& right, const std::string& mid);
    void controllViewDisMissInView(const std::shared_ptr<ui::View>& view);
    ui::AttributedString stringToAttributedStringWithString(const std::string& text) const;

    unsigned type() const { return type_; }
    const std::shared_ptr<ui::Label>& contentLb() const { return contentLb_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    std::shared_ptr<ui::View> presentView() const { return presentView_; }

protected:
    explicit KVRPlayerControllView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    void layoutContent();
    // Centred in the host: 80 (120) points square, or around the text for the messages.
    void place();
    unsigned type_ = 0;
    std::optional<ui::Color> textColor_;
    ui::FontPtr font_;
    std::string leftContent_, righrContent_, midContent_;
    std::shared_ptr<ui::View> presentView_;
    std::shared_ptr<ui::Label> contentLb_;
    std::shared_ptr<ui::ImageView> imageView_;
    bool pad_ = false;
};

}  // namespace kvr
