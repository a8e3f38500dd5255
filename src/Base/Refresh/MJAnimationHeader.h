#pragma once
// The application's pull-down header: the four themed "Refresh.pics/others_0N" frames over
// 1.5 s in every state, the state captions, and a bottom edge placed at offsetY.

#include <memory>

#include "Platform/UI/RefreshHeader.h"

namespace kvr {

class MJAnimationHeader : public ui::RefreshHeader {
public:
    static std::shared_ptr<MJAnimationHeader> headerWithRefreshingBlock(Block block);

    double offsetY() const { return offsetY_; }
    // Stores the value and places the header again at once.
    void setOffsetY(double offsetY);

protected:
    explicit MJAnimationHeader(const ui::Rect& frame) : ui::RefreshHeader(frame) {}
    void prepare() override;
    void placeSubviews() override;

private:
    double offsetY_ = 0;
};

}  // namespace kvr
