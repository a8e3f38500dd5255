#pragma once
// Asks the server for pop-up notices, shows at most one the user has not dealt with and
// carries out what the user taps.

#include <memory>

namespace ui {
class ViewController;
}

namespace kvr {

class BannersComboViewHelper {
public:
    static BannersComboViewHelper& sharedBannersComboViewHelper();

    // Fetches and shows an upgrade notice only; `target` may be null.
    void alertUpgradeNoticViewWithTargetVC(const std::shared_ptr<ui::ViewController>& target);
};

}  // namespace kvr
