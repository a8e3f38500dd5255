#include "PublicUIClass/PublicView/BannersComboViewHelper.h"

namespace kvr {

BannersComboViewHelper& BannersComboViewHelper::sharedBannersComboViewHelper() {
    static BannersComboViewHelper helper;
    return helper;
}

void BannersComboViewHelper::alertUpgradeNoticViewWithTargetVC(const std::shared_ptr<ui::ViewController>&) {}

}  // namespace kvr
