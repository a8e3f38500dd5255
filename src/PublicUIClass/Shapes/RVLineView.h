#pragma once
// A dashed horizontal line along the top edge: 1 point wide, 7 points drawn and 5
// skipped, starting 3 points into the pattern. Colour and creation as RealLineView's.

#include <memory>

#include "PublicUIClass/Shapes/RealLineView.h"

namespace kvr {

class RVLineView : public RealLineView {
public:
    static std::shared_ptr<RVLineView> initWithFrameLineColor(const ui::Rect& frame, const ui::Color& lineColor);

    void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

protected:
    using RealLineView::RealLineView;
};

}  // namespace kvr
