#pragma once
// The root screen of the "个人中心" tab. Only the base screen with its title so far: nothing
// that pretends to be content until the user centre's own screen lands.

#include <memory>

#include "Base/BaseViewController/BaseViewController.h"

namespace kvr {

class UCenterMainViewControllerForPhone : public BaseViewController {
public:
    static std::shared_ptr<UCenterMainViewControllerForPhone> create() {
        return ui::make<UCenterMainViewControllerForPhone>();
    }

    KVR_CLASS_NAME(UCenterMainViewControllerForPhone)

protected:
    UCenterMainViewControllerForPhone() = default;
};

}  // namespace kvr
