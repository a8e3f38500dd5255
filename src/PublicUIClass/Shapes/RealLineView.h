#pragma once
// A coloured line or bar filling its frame: the stroke runs along the top (or left)
// edge as wide as the longer side, so a frame at least twice as long as it is thick
// shows solid.

#include <memory>

#include "Platform/UI/Color.h"
#include "Platform/UI/View.h"

namespace kvr {

class RealLineView : public ui::View {
public:
    static std::shared_ptr<RealLineView> initWithFrameLineColor(const ui::Rect& frame, const ui::Color& lineColor);

    const ui::Color& lineColor() const { return lineColor_; }
    void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

protected:
    RealLineView(const ui::Rect& frame, const ui::Color& lineColor);

private:
    ui::Color lineColor_;
};

}  // namespace kvr
