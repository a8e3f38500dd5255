#pragma once
// The three-dot waiting view: three dots in a row that fade in turn, with an optional
// title above them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/View.h"

namespace ui {
class Label;
}

namespace kvr {

class DotIndicatorView : public ui::View {
public:
    // Dot style 0 square, 1 corner radius 2, 2 round.
    static std::shared_ptr<DotIndicatorView> initWithFrameDotTitleDotStyleDotColorDotSize(
        const ui::Rect& frame, const std::optional<std::string>& dotTitle, long dotStyle, const ui::Color& dotColor,
        ui::Size dotSize);

    // Each dot fades 0.3 -> 1 -> 0.3 (0.9 s each way, without end), 0.4 s apart.
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    // Stops the animation first.
    void removeFromSuperview() override;

    const std::vector<std::shared_ptr<ui::View>>& dots() const { return dots_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

protected:
    explicit DotIndicatorView(const ui::Rect& frame) : View(frame) {}

private:
    std::vector<std::shared_ptr<ui::View>> dots_;
    std::shared_ptr<ui::Label> titleLabel_;
    bool animating_ = false;
};

}  // namespace kvr
