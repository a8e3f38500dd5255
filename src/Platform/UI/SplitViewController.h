#pragma once
// A primary column beside a secondary one. With the automatic display mode both show when
// the view is wider than high, else only the secondary one.

#include <memory>
#include <vector>

#include "Platform/UI/ViewController.h"

namespace ui {

enum class SplitViewControllerDisplayMode { Automatic = 0, PrimaryHidden = 1, AllVisible = 2, PrimaryOverlay = 3 };

constexpr Float kDefaultPrimaryColumnWidth = 320;

class SplitViewController : public ViewController {
public:
    static std::shared_ptr<SplitViewController> create() { return make<SplitViewController>(); }

    // [primary, secondary]; extra controllers are ignored.
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return controllers_; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers);
    std::shared_ptr<ViewController> primaryViewController() const;
    std::shared_ptr<ViewController> secondaryViewController() const;
    // Replaces the secondary controller.
    void showDetailViewControllerSender(const std::shared_ptr<ViewController>& vc, const void* sender = nullptr);

    Float maximumPrimaryColumnWidth() const { return maximumPrimaryWidth_; }
    void setMaximumPrimaryColumnWidth(Float width);
    // The primary column's width now: the maximum, at most the view's width.
    Float primaryColumnWidth() const;
    SplitViewControllerDisplayMode preferredDisplayMode() const { return preferred_; }
    void setPreferredDisplayMode(SplitViewControllerDisplayMode mode);
    // The mode in force (never Automatic).
    SplitViewControllerDisplayMode displayMode() const;

    void layoutChildViews() override;

protected:
    SplitViewController() = default;

private:
    void showChild(const std::shared_ptr<ViewController>& vc, bool show, const Rect& frame);

    std::vector<std::shared_ptr<ViewController>> controllers_;
    Float maximumPrimaryWidth_ = kDefaultPrimaryColumnWidth;
    SplitViewControllerDisplayMode preferred_ = SplitViewControllerDisplayMode::Automatic;
};

}  // namespace ui
