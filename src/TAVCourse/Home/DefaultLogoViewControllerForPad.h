#pragma once
// The tablet detail column's resting page: the grey logo, no back button, and no line
// under the bar while it shows.

#include <memory>

#include "Base/Screens/BaseViewController.h"

namespace kvr {

class DefaultLogoViewControllerForPad : public BaseViewController {
public:
    static std::shared_ptr<DefaultLogoViewControllerForPad> create() {
        return ui::make<DefaultLogoViewControllerForPad>();
    }

    KVR_CLASS_NAME(DefaultLogoViewControllerForPad)

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void addSubviews();

protected:
    DefaultLogoViewControllerForPad() = default;
};

}  // namespace kvr
