#pragma once
// The base of every full screen: a load template with four hooks, the theme background,
// the content area below the bar, the standard bar items, page analytics, going back
// (plainly or to a named screen), the sign-in screen, keyboard dismissal and prompts.
//
// What lives above Base (the alert card, the operational log) is reached
// through hooks the application sets; unset, those steps do nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Base/Routing/ScreenClassRegistry.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/ViewController.h"

namespace ui {
class AlertController;
class Button;
class GestureRecognizer;
class Label;
class TapGestureRecognizer;
}  // namespace ui

namespace kvr {

class BaseViewController;

// The look of a standard bar item (see navItemTypeAndIsLeftAndNavTextAndViewBlockAndAction).
using NavItemType = long;

class BaseViewController : public ui::ViewController, public NamedClass {
public:
    using ViewBlock = std::function<void(ui::Button& button)>;
    using ActionBlock = std::function<void()>;
    using FoundBlock = std::function<void(const std::shared_ptr<ui::ViewController>& found)>;
    using Completion = std::function<void()>;
    using CustomBarCallback = std::function<void(ui::Button& back, ui::Label& title)>;

    // --- Hooks of the application ---
    // Shows the one-button alert card; returns it (nullptr when none was shown).
    using PromptPresenter = std::function<std::shared_ptr<ui::View>(
        const std::optional<std::string>& title, const std::string& message, BaseViewController& delegate)>;
    static void setPromptPresenter(PromptPresenter presenter);
    // Writes a page report event (report id, keyword) to the operational log.
    using PageReporter = std::function<void(std::int64_t reportId, const std::string& keyword)>;
    static void setPageReporter(PageReporter reporter);

    static std::shared_ptr<BaseViewController> create() { return ui::make<BaseViewController>(); }
    static std::shared_ptr<BaseViewController> initWithNibNameBundle() { return create(); }
    ~BaseViewController() override;

    KVR_CLASS_NAME(BaseViewController)

    // --- Properties ---
    bool isModalView() const { return isModalView_; }
    void setIsModalView(bool on) { isModalView_ = on; }
    bool hideLeftNav() const { return hideLeftNav_; }
    void setHideLeftNav(bool on) { hideLeftNav_ = on; }
    const std::shared_ptr<ui::ViewController>& tabBar() const { return tabBar_; }
    void setTabBar(std::shared_ptr<ui::ViewController> tabBar) { tabBar_ = std::move(tabBar); }
    const std::shared_ptr<ui::ViewController>& selectedTabBarNavigationVC() const {
        return selectedTabBarNavigationVC_;
    }
    void setSelectedTabBarNavigationVC(std::shared_ptr<ui::ViewController> nav) {
        selectedTabBarNavigationVC_ = std::move(nav);
    }
    const std::shared_ptr<ui::View>& loginPromptionView() const { return loginPromptionView_; }
    void setLoginPromptionView(std::shared_ptr<ui::View> view) { loginPromptionView_ = std::move(view); }
    ui::Size screenSize() const { return screenSize_; }
    void setScreenSize(ui::Size size) { screenSize_ = size; }
    ui::Rect screenRect() const { return screenRect_; }
    void setScreenRect(ui::Rect rect) { screenRect_ = rect; }

    // --- Template ---
    void viewDidLoad() override;
    virtual void loadData() {}
    virtual void createFields() {}
    virtual void createViews() {}
    virtual void createEvents() {}
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void dealloc() override;
    ui::StatusBarStyle preferredStatusBarStyle() const override { return ui::StatusBarStyle::LightContent; }

    // --- Bar items ---
    void navItemTypeAndIsLeftAndNavTextAndViewBlockAndAction(NavItemType type, bool isLeft,
                                                             const std::optional<std::string>& text,
                                                             ViewBlock viewBlock, ActionBlock action);
    void navItemTypeAndIsLeftAndViewBlockAndAction(NavItemType type, bool isLeft, ViewBlock viewBlock,
                                                   ActionBlock action);
    void navItemIsLeftAndNavTextAndViewBlockAndAction(bool isLeft, const std::optional<std::string>& text,
                                                      ViewBlock viewBlock, ActionBlock action);
    void setCustomNavigationBarWithCallback(const std::string& title, CustomBarCallback callback);

    // --- Going back ---
    virtual void popViewController();
    void popToViewControllerNameActionBlock(const std::string& className, FoundBlock block);
    bool findViewControlleNameActionBlock(const std::string& className, FoundBlock block);
    bool findViewControlleName(const std::string& className);
    std::shared_ptr<ui::ViewController> getParentViewController(const std::string& className) const;
    void navigationToWebViewTitle(const std::string& url, const std::string& title);

    // --- Sign-in and prompts ---
    static void showLoginVCrWithCompletion(Completion completion);
    void showLoginViewControllerWithCompletion(Completion completion);
    void loginOutAndDisMissVCAndShowLoignView();
    virtual void loginSuccess();
    void reportPageInOutIsIn(const std::string& pageName, bool isIn);
    std::shared_ptr<ui::View> showPromptWithTitleMsg(const std::optional<std::string>& title,
                                                     const std::string& message);
    bool haveSensitivePromptAlertViewBlock(const std::string& text,
                                           const std::function<void(const std::shared_ptr<ui::View>&)>& block);
    std::shared_ptr<ui::AlertController> showActionSheet();

    // --- Keyboard ---
    void setupForDismissKeyboard();
    void tapAnywhereToDismissKeyboard(ui::GestureRecognizer& recognizer);
    void dismissKeyboard();

protected:
    BaseViewController() = default;

private:
    std::shared_ptr<ui::Button> makeNavButton(NavItemType type, bool isLeft, const std::optional<std::string>& text);

    bool isModalView_ = false;
    bool hideLeftNav_ = false;
    std::shared_ptr<ui::ViewController> tabBar_;
    std::shared_ptr<ui::ViewController> selectedTabBarNavigationVC_;
    std::shared_ptr<ui::View> loginPromptionView_;
    ui::Size screenSize_;
    ui::Rect screenRect_;
};

// Tablet when the device reports the pad idiom, phone otherwise.
bool isPadDevice();

}  // namespace kvr
