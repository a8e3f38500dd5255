#include "Base/Refresh/MJAnimationFooter.h"

#include "Platform/UI/Image.h"

namespace kvr {

std::vector<std::shared_ptr<ui::Image>> refreshFramesNamed(const std::string& prefix, int first, int last) {
    std::vector<std::shared_ptr<ui::Image>> images;
    for (int i = first; i <= last; ++i)
        if (auto image = ui::Image::imageNamed(prefix + std::to_string(i))) images.push_back(image);
    return images;
}

std::shared_ptr<MJAnimationFooter> MJAnimationFooter::footerWithRefreshingBlock(Block block) {
    auto footer = ui::make<MJAnimationFooter>(ui::Rect{{0, 0}, {0, kHeight}});
    footer->setRefreshingBlock(std::move(block));
    return footer;
}

void MJAnimationFooter::prepare() {
    setImagesDurationForState(refreshFramesNamed("dropdown_loading_0", 1, 3), 0.25, ui::RefreshState::Refreshing);
}

}  // namespace kvr
