#pragma once
// The tab bar base: the platform's behaviour with a light status bar.

#include <memory>

#include "Base/Routing/ScreenClassRegistry.h"
#include "Platform/UI/TabBarController.h"

namespace kvr {

class BaseTabBarViewController : public ui::TabBarController, public NamedClass {
public:
    static std::shared_ptr<BaseTabBarViewController> create() { return ui::make<BaseTabBarViewController>(); }
    static std::shared_ptr<BaseTabBarViewController> initWithNibNameBundle() { return create(); }

    KVR_CLASS_NAME(BaseTabBarViewController)

    ui::StatusBarStyle preferredStatusBarStyle() const override { return ui::StatusBarStyle::LightContent; }

protected:
    BaseTabBarViewController() = default;
};

}  // namespace kvr
