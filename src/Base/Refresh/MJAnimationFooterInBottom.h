#pragma once
// The application's pull-back footer: "dropdown_anim__000N" (1 to 60) while idle and
// "dropdown_loading_0N" (1 to 3) while pulling and refreshing.

#include <memory>

#include "Platform/UI/RefreshFooter.h"

namespace kvr {

class MJAnimationFooterInBottom : public ui::RefreshFooter {
public:
    static std::shared_ptr<MJAnimationFooterInBottom> footerWithRefreshingBlock(Block block);

protected:
    explicit MJAnimationFooterInBottom(const ui::Rect& frame) : ui::RefreshFooter(frame, ui::RefreshFooterStyle::Back) {}
    void prepare() override;
};

}  // namespace kvr
