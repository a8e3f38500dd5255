#pragma once
// Controllers behind a tab bar: the selected one's view fills the space above the bar (all
// of it while the selected navigation stack holds a controller that hides the bottom bar).

#include <memory>
#include <vector>

#include "Platform/UI/ViewController.h"

namespace ui {

class TabBar;
class TabBarController;

class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    // Asked on taps only; false keeps the current tab.
    virtual bool tabBarControllerShouldSelectViewController(TabBarController& tbc,
                                                            const std::shared_ptr<ViewController>& vc) {
        (void)tbc, (void)vc;
        return true;
    }
    virtual void tabBarControllerDidSelectViewController(TabBarController& tbc,
                                                         const std::shared_ptr<ViewController>& vc) {
        (void)tbc, (void)vc;
    }
};

class TabBarController : public ViewController {
public:
    static std::shared_ptr<TabBarController> create() { return make<TabBarController>(); }

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return controllers_; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers) {
        setViewControllersAnimated(std::move(controllers), false);
    }
    // Keeps the selected controller when it stays, else selects the first.
    void setViewControllersAnimated(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);

    // -1 with no controllers. Out-of-range indexes change nothing. The delegate is not asked.
    long selectedIndex() const { return selected_; }
    void setSelectedIndex(long index);
    std::shared_ptr<ViewController> selectedViewController() const;
    void setSelectedViewController(const std::shared_ptr<ViewController>& vc);

    const std::shared_ptr<TabBar>& tabBar() const { return tabBar_; }
    std::shared_ptr<TabBarControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<TabBarControllerDelegate>& delegate) { delegate_ = delegate; }

    // Whether the bar shows for the selected controller now.
    bool isTabBarShown() const;

    void loadView() override;
    void layoutChildViews() override;
    std::vector<std::shared_ptr<ViewController>> childViewControllersForAppearance() const override;
    std::shared_ptr<ViewController> childViewControllerForStatusBarStyle() const override {
        return selectedViewController();
    }
    std::shared_ptr<ViewController> childViewControllerForStatusBarHidden() const override {
        return selectedViewController();
    }

protected:
    TabBarController() = default;
    void init() override;

private:
    void tapped(long index);
    void show(long index);
    void syncItems();

    std::vector<std::shared_ptr<ViewController>> controllers_;
    long selected_ = -1;
    std::shared_ptr<TabBar> tabBar_;
    std::weak_ptr<TabBarControllerDelegate> delegate_;
};

}  // namespace ui
