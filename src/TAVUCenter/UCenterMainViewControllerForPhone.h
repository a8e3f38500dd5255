#pragma once
// The user-centre tab's root screen ("个人中心"). Only the base screen so far: the tab shows its title and no made-up content until the user centre lands.

#include <memory>

#include "Base/BaseViewController/BaseViewController.h"

namespace kvr {

class UCenterMainViewControllerForPhone : public BaseViewController {
public:
    static std::shared_ptr<UCenterMainViewControllerForPhone> create() { return ui::make<UCenterMainViewControllerForPhone>(); }

    KVR_CLASS_NAME(UCenterMainViewControllerForPhone)

protected:
    UCenterMainViewControllerForPhone() = default;
};

}  // namespace kvr
