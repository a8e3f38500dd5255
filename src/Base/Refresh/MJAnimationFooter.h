#pragma once
// The application's footer that loads on reaching the end: the "dropdown_loading_0N"
// frames (1 to 3) while refreshing.

#include <memory>

#include "Platform/UI/RefreshFooter.h"

namespace kvr {

class MJAnimationFooter : public ui::RefreshFooter {
public:
    static std::shared_ptr<MJAnimationFooter> footerWithRefreshingBlock(Block block);

protected:
    explicit MJAnimationFooter(const ui::Rect& frame) : ui::RefreshFooter(frame, ui::RefreshFooterStyle::Automatic) {}
    void prepare() override;
};

// The numbered frames `prefix` + n for n in [first, last] found in the main bundle, in order.
std::vector<std::shared_ptr<ui::Image>> refreshFramesNamed(const std::string& prefix, int first, int last);

}  // namespace kvr
