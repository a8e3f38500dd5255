#pragma once
// A container screen that shows one child at a time beside a 70-point vertical tab bar;
// the bar slides away while a navigation child shows anything beyond its root.

#include <limits>
#include <memory>
#include <vector>

#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"
#include "PublicUIClass/Tabs/LeftTabBar.h"

namespace kvr {

// Both optional.
class LeftTabBarControllerDelegate {
public:
    virtual ~LeftTabBarControllerDelegate() = default;
    virtual bool shouldTabBarControllerSelectIndex(long index) {
        (void)index;
        return true;
    }
    virtual void didTabBarControllerSelectedIndex(long index) { (void)index; }
};

class LeftTabBarController : public ui::ViewController,
                             public LeftTabBarDelegate,
                             public ui::NavigationControllerDelegate {
public:
    static constexpr long NSNotFound = std::numeric_limits<long>::max();
    static constexpr ui::Float kBarWidth = 70;
    // The platform's navigation bar hide and show duration.
    static constexpr double kHideShowBarDuration = 0.2;

    // The plain initialiser (named create: init() is the objects' own set-up step).
    static std::shared_ptr<LeftTabBarController> create() { return ui::make<LeftTabBarController>(); }
    static std::shared_ptr<LeftTabBarController> initWithDelegate(
        const std::shared_ptr<LeftTabBarControllerDelegate>& delegate);
    ~LeftTabBarController() override;

    // Set once the view has loaded. Replaced children leave with their views.
    void setViewControllers(const std::vector<std::shared_ptr<ui::ViewController>>& children);
    const std::vector<std::shared_ptr<ui::ViewController>>& viewControllers() const { return viewControllers_; }
    // Ignored for an index outside the children, a refused one or the one shown.
    void setSelectedIndex(long index);
    long selectedIndex() const { return selectedIndex_; }
    long oldIndex() const { return oldIndex_; }
    std::shared_ptr<ui::ViewController> selectedViewController() const;
    const std::shared_ptr<LeftTabBar>& leftTabBar() const { return leftTabBar_; }
    void setTabBarControllerDelegate(const std::shared_ptr<LeftTabBarControllerDelegate>& d) { owner_ = d; }

    void updateViewControllers();

    // --- The bar's observer ---
    void selectedIndex(long index) override;
    bool shouldTabBarSelectIndex(long index) override;
    // --- Navigation children ---
    void navigationControllerWillShowViewControllerAnimated(ui::NavigationController& nav,
                                                            const std::shared_ptr<ui::ViewController>& vc,
                                                            bool animated) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    LeftTabBarController() = default;

private:
    bool validIndex(long index) const { return index >= 0 && index < static_cast<long>(viewControllers_.size()); }
    bool ownerAllows(long index) const;
    void detachChildren();
    void slideBar(bool show);

    std::vector<std::shared_ptr<ui::ViewController>> viewControllers_;
    long selectedIndex_ = NSNotFound;
    long oldIndex_ = NSNotFound;
    std::shared_ptr<LeftTabBar> leftTabBar_;
    std::weak_ptr<LeftTabBarControllerDelegate> owner_;
    bool transiting_ = false;
    ui::StatusBarStyle barStype_ = ui::StatusBarStyle::Default;
};

}  // namespace kvr
