/*
 * Supplies the footer's fixed height and its animation frames, picked by refresh state.
 */
#include "Base/Refresh/MJAnimationFooterInBottom.h"

#include "Base/Refresh/MJAnimationFooter.h"

namespace kvr {

std::shared_ptr<MJAnimationFooterInBottom> MJAnimationFooterInBottom::footerWithRefreshingBlock(Block block) {
    auto footer = ui::make<MJAnimationFooterInBottom>(ui::Rect{{0, 0}, {0, kHeight}});
    footer->setRefreshingBlock(std::move(block));
    return footer;
}

void MJAnimationFooterInBottom::prepare() {
    // The number follows the prefix without padding, so frame 60 is "dropdown_anim__00060".
    setImagesDurationForState(refreshFramesNamed("dropdown_anim__000", 1, 60), 1, ui::RefreshState::Idle);
    auto loading = refreshFramesNamed("dropdown_loading_0", 1, 3);
    // Pulling and refreshing share one frame list, which is loaded once.
    setImagesDurationForState(loading, 0.25, ui::RefreshState::Pulling);
    setImagesDurationForState(loading, 0.25, ui::RefreshState::Refreshing);
}

}  // namespace kvr
