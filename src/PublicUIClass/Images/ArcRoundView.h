#pragma once
// One circle of the group avatar: the picture clipped to a whole ellipse (direction -1) or
// to a circle with a concave bite facing right, down, left or up (0, 2, 4, 6); the odd
// directions are the same outlines with the view turned 40 degrees clockwise.

#include <memory>

#include "Platform/UI/View.h"

namespace ui {
class BezierPath;
class Image;
}  // namespace ui

namespace kvr {

class ArcRoundView : public ui::View {
public:
    static std::shared_ptr<ArcRoundView> create(const ui::Rect& frame) { return ui::make<ArcRoundView>(frame); }
    const std::shared_ptr<ui::Image>& image() const { return image_; }
    void setImage(std::shared_ptr<ui::Image> image);
    long direction() const { return direction_; }
    void setDirection(long direction);
    // The outline for a w x h view; nullptr for a direction outside -1..7.
    static std::shared_ptr<ui::BezierPath> outlineForDirection(long direction, ui::Float w, ui::Float h);
    void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

protected:
    explicit ArcRoundView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    std::shared_ptr<ui::Image> image_;
    long direction_ = -1;
};

}  // namespace kvr
