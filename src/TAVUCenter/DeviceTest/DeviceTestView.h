#pragma once
// A tile of the device test: a round 75-point image button over a caption, white with
// rounded corners. It keeps no state of its own.

#include <functional>
#include <memory>
#include <string>

#include "Platform/UI/View.h"

namespace ui {
class Button;
class Image;
class Label;
}  // namespace ui

namespace kvr {

class DeviceTestView : public ui::View {
public:
    using Action = std::function<void(ui::Button& sender)>;
    static std::shared_ptr<DeviceTestView> initWithTextNormalIconSelectedImgActionTarget(
        const std::string& text, const std::shared_ptr<ui::Image>& normalIcon,
        const std::shared_ptr<ui::Image>& selectedImg, Action action);

    const std::shared_ptr<ui::Button>& button() const { return button_; }
    const std::shared_ptr<ui::Label>& label() const { return label_; }
    void layoutSubviews() override;

protected:
    explicit DeviceTestView(const ui::Rect& frame) : ui::View(frame) {}

private:
    std::shared_ptr<ui::Button> button_;
    std::shared_ptr<ui::Label> label_;
};

}  // namespace kvr
