/*
 * Builds the pull-down header with its frames and captions, and keeps its vertical position tied
 * to a stored offset. Both a layout pass and a change of the offset go through placeSubviews, so
 * the two give the same position.
 */
#include "Base/Refresh/MJAnimationHeader.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Image.h"

namespace kvr {

std::shared_ptr<MJAnimationHeader> MJAnimationHeader::headerWithRefreshingBlock(Block block) {
    auto header = ui::make<MJAnimationHeader>(ui::Rect{{0, -kHeight}, {0, kHeight}});
    header->setRefreshingBlock(std::move(block));
    return header;
}

void MJAnimationHeader::prepare() {
    std::vector<std::shared_ptr<ui::Image>> images;
    for (int i = 1; i <= 4; ++i) {
        // A frame that cannot be found is left out.
        if (auto image = BaseHelper::themeImageWithImageName("Refresh.pics/others_0" + std::to_string(i)))
            images.push_back(image);
    }
    for (auto state : {ui::RefreshState::Idle, ui::RefreshState::Pulling, ui::RefreshState::Refreshing})
        setImagesDurationForState(images, 1.5, state);
    setTitleForState("下拉即可刷新", ui::RefreshState::Idle);
    setTitleForState("松开即可刷新", ui::RefreshState::Pulling);
    setTitleForState("加载中...", ui::RefreshState::Refreshing);
}

// The base placement runs first so that the y set here is the one that stays. With offsetY 10 and
// height 50, y becomes -40 and the bottom edge lies at 10.
void MJAnimationHeader::placeSubviews() {
    ui::RefreshHeader::placeSubviews();
    ui::Rect f = frame();
    f.origin.y = offsetY_ - f.size.height;
    setFrame(f);
}

void MJAnimationHeader::setOffsetY(double offsetY) {
    offsetY_ = offsetY;
    placeSubviews();
}

}  // namespace kvr
