#pragma once
// The browser's load ring: a full track circle and the loaded arc from the top, clockwise,
// with the percentage in the middle.

#include <memory>

#include "Platform/UI/Color.h"
#include "Platform/UI/View.h"

namespace ui {
class Label;
}

namespace kvr {

class HWProgressCircleView : public ui::View {
public:
    static std::shared_ptr<HWProgressCircleView> create(const ui::Rect& frame = {}) {
        return ui::make<HWProgressCircleView>(frame);
    }

    double progress() const { return progress_; }
    // Clamped to 0...1; anything that is not a number reads 0.
    void setProgress(double progress);
    const std::shared_ptr<ui::Label>& progressLabel();
    ui::Color trackTintColor() const { return trackTintColor_; }
    void setTrackTintColor(const ui::Color& color) { trackTintColor_ = color, setNeedsDisplay(); }
    ui::Color progressTintColor() const { return progressTintColor_; }
    void setProgressTintColor(const ui::Color& color) { progressTintColor_ = color, setNeedsDisplay(); }

    void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

protected:
    explicit HWProgressCircleView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    double progress_ = 0;
    std::shared_ptr<ui::Label> progressLabel_;
    ui::Color trackTintColor_ = ui::Color::rgba(0, 0, 0, 0.7);
    ui::Color progressTintColor_ = ui::Color::whiteColor();
};

}  // namespace kvr
