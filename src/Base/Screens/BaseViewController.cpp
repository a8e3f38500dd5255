/*
 * Runs a screen from load to teardown: viewDidLoad works out the content area and adds the back
 * item before the hooks run, and the appear and disappear pair brackets a visit with analytics and
 * page reports. The bar-item calls end in one method that builds the button from a look table and
 * goes back when the caller gives no action. Searches for a named screen compare class names
 * through the registry, which also creates the sign-in screen. The alert presenter and the page
 * reporter are process-wide, so one setting serves all screens.
 */
#include "Base/Screens/BaseViewController.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "Base/Screens/BaseNavigationController.h"
#include "Base/Web/BaseWebViewController.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Theme/UIColorCategory.h"
#include "Base/Images/UIImageCategory.h"
#include "Base/Layout/UIViewCategory.h"
#include "Platform/Foundation/Analytics.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

namespace {

// Built on first use, so the setter also works during the static initialisation of another source
// file.
BaseViewController::PromptPresenter& promptPresenter() {
    static BaseViewController::PromptPresenter presenter;
    return presenter;
}
BaseViewController::PageReporter& pageReporter() {
    static BaseViewController::PageReporter reporter;
    return reporter;
}

// atoi stops at the first non-digit, so "15.4.1" gives 15. Text without a leading number gives 0,
// which callers treat as older than 7.
int systemMajorVersion() { return std::atoi(pf::Device::systemVersion().c_str()); }

struct NavItemLook {
    std::string title;  // built-in title; empty: the caller's text
    std::string image;  // image item when set
    ui::Size size{40, 20};
    std::string titleHex;  // normal-state title colour; "theme" for the theme colour
};

// Image types leave the title empty, so the caller's text can still appear beside the image on the
// left side.
NavItemLook lookForType(NavItemType type) {
    switch (type) {
        case 1: return {"", "backBarButtonItemIcon", {25, 25}, ""};
        case 2:
        case 5: return {"取消", "", {40, 20}, ""};
        case 3: return {"发布", "", {40, 20}, ""};
        case 4: return {"保存", "", {40, 20}, ""};
        case 6: return {"提交", "", {40, 20}, ""};
        case 7: return {"编辑", "", {40, 20}, ""};
        case 9: return {"", "barbuttonicon_add", {25, 25}, ""};
        case 10: return {"完成", "", {40, 20}, ""};
        case 11: return {"", "full_screen", {25, 25}, ""};
        case 12: return {"注册", "", {40, 20}, "theme"};
        case 13: return {"", "share/share_btn", {25, 25}, ""};
        case 14: return {"", "courseSearch_item", {20, 20}, ""};
        case 15: return {"取消订单", "", {70, 20}, "888888"};
        case 16: return {"关闭", "", {40, 20}, "theme"};
        case 17: return {"今天", "", {40, 20}, "666666"};
        case 18: return {"", "icon_item_calendar", {20, 20}, ""};
        default: return {};  // type 8 and anything else: the caller's text
    }
}

// Keyed by className(); the first id reports entering, the second leaving.
// TeacherHomePageViewController sends 5005000 when it appears and 5005001 when it disappears.
const std::map<std::string, std::pair<std::int64_t, std::int64_t>>& pageReportIds() {
    static const std::map<std::string, std::pair<std::int64_t, std::int64_t>> ids = {
        {"TeacherHomePageViewController", {5005000, 5005001}},
        {"MyAttentionTeacherListViewController", {5005100, 5005101}},
        {"MyAttentionCourseListViewController", {5005200, 5005201}},
    };
    return ids;
}

}  // namespace

namespace {
// The owner of a screen's tap-to-dismiss keyboard observations: an address of its own
// inside the screen, so that a screen dropping its own keyboard observations as it comes
// and goes keeps these.
const void* dismissKeyboardOwner(const BaseViewController* screen) {
    // One byte into the object is an address no other live screen has, and it differs from the
    // plain this pointer used for the screen's own observations.
    return reinterpret_cast<const char*>(screen) + 1;
}
}  // namespace

bool isPadDevice() { return pf::Device::idiom() == pf::DeviceIdiom::Pad; }

// Replaces the previous presenter for all screens; passing an empty function turns prompts off
// again.
void BaseViewController::setPromptPresenter(PromptPresenter presenter) { promptPresenter() = std::move(presenter); }
void BaseViewController::setPageReporter(PageReporter reporter) { pageReporter() = std::move(reporter); }

// Both owners are dropped, or a later object at the same address could be taken for the owner of
// stale observations.
BaseViewController::~BaseViewController() {
    auto& center = pf::NotificationCenter::defaultCenter();
    center.removeObserver(this);
    center.removeObserver(dismissKeyboardOwner(this));
}

// The destructor removes the same two owners again, so cleanup does not depend on this hook
// running or on an override calling it.
void BaseViewController::dealloc() {
    pf::NotificationCenter::defaultCenter().removeObserver(this);
    pf::NotificationCenter::defaultCenter().removeObserver(dismissKeyboardOwner(this));
    std::fprintf(stderr, "%s[行号:%d] BaseViewController dealloc : %s\n", __func__, __LINE__, className().c_str());
}

void BaseViewController::viewDidLoad() {
    std::fprintf(stderr, "%s[行号:%d] viewcontroller:%s\n", __func__, __LINE__, className().c_str());
    view()->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());

    ui::Rect bounds = ui::Screen::mainScreen().bounds();
    const bool modern = systemMajorVersion() >= 7;
    // On version 7 and later the bar height includes the 20-point status bar. A 375 by 667 screen
    // then gives a screenRect_ starting at y 64 with height 603.
    const ui::Float bar = modern ? 64 : 44;
    screenSize_ = {bounds.size.width, bounds.size.height - bar};
    screenRect_ = {{0, bar}, {bounds.size.width, bounds.size.height - bar}};
    if (modern) {
        // Keeps the content from extending under the bars, so y 0 of the view lies just below the
        // navigation bar.
        setEdgesForExtendedLayout(ui::RectEdgeNone);
        screenSize_.height = bounds.size.height - 64;
    } else {
        screenSize_.height = bounds.size.height - 44 - 20;
    }

    // hideLeftNav_ is consulted here only, so it must be set before the view loads. The empty
    // action makes this a back button, and a left item installed later by a hook replaces it.
    if (!hideLeftNav_) navItemTypeAndIsLeftAndViewBlockAndAction(1, true, {}, {});
    ui::ViewController::viewDidLoad();
    // The hooks run after the screen sizes are filled in, so they can lay out from them. loadData
    // comes first here, unlike in BaseView, where loadDatas comes last; it must not rely on
    // anything createFields sets up.
    loadData();
    createFields();
    createViews();
    createEvents();
}

void BaseViewController::viewWillAppear(bool animated) {
    // Undoes a hidden bar left by another screen in the same stack. A subclass that wants no bar
    // has to hide it after calling this method.
    if (auto nav = navigationController()) nav->setNavigationBarHiddenAnimated(false, false);
    ui::ViewController::viewWillAppear(animated);
    const std::string name = className();
    pf::Analytics::beginLogPageView(name);
    reportPageInOutIsIn(name, true);
}

void BaseViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    // The name must equal the one passed in viewWillAppear for the page view to be closed; both
    // come from className().
    const std::string name = className();
    pf::Analytics::endLogPageView(name);
    reportPageInOutIsIn(name, false);
}

// --- Bar items ---

std::shared_ptr<ui::Button> BaseViewController::makeNavButton(NavItemType type, bool isLeft,
                                                               const std::optional<std::string>& callerText) {
    auto button = ui::Button::create({{0, 0}, {40, 20}});
    std::string text = callerText.value_or("");
    NavItemLook look = lookForType(type);
    // A built-in title beats the caller's text: type 3 shows 发布 whatever is passed, while type 8
    // shows the text as given.
    if (!look.title.empty()) text = look.title;

    std::shared_ptr<ui::Image> image;
    std::shared_ptr<ui::Image> tinted;
    if (!look.image.empty()) {
        image = BaseHelper::themeImageWithImageName(look.image);
        // For type 13 without its normal image, the selected image stands in for the pressed
        // states only; the normal state is then set to a null image.
        if (type == 13 && !image) tinted = BaseHelper::themeImageWithImageName("share/share_selected_btn");
    }
    if (!look.titleHex.empty()) {
        // "theme" is a marker, not a hex value, so it has to be caught before the colour is
        // parsed.
        ui::Color colour = look.titleHex == "theme" ? ThemeColorHelper::currentThemeColor()
                                                    : UIColorCategory::colorWithHexadecimal(look.titleHex);
        button->setTitleColorForState(colour, ui::ControlStateNormal);
    }
    // The pressed look is the normal image recoloured in grey, so no second image file is needed
    // when the first one loads.
    if (image) tinted = UIImageCategory::changeImageColor(image, ui::Color::white(0.702, 1));

    ui::Size size = look.size;
    button->setFrame({{0, 0}, size});

    // Tests the image name, not the loaded image, so a type whose image is missing still takes
    // this branch.
    if (!look.image.empty()) {
        button->setImageForState(image, ui::ControlStateNormal);
        button->setImageForState(tinted, ui::ControlStateSelected);
        button->setImageForState(tinted, ui::ControlStateHighlighted);
        if (type == 1) {
            // The negative left inset draws the arrow toward the screen edge on phones; tablets
            // push it slightly inward instead.
            button->setImageEdgeInsets(isPadDevice() ? ui::EdgeInsets{0, 5, 0, 0} : ui::EdgeInsets{0, -20, 0, 0});
        }
        // Makes room for an arrow with text beside it: the frame grows to 70 points and these
        // insets replace those set for type 1. On the right side an image item ignores the text.
        if (isLeft && !text.empty()) {
            button->setFrame({{0, 0}, {70, size.height}});
            button->setImageEdgeInsets({5, -30, 5, 10});
            button->setTitleForState(text, ui::ControlStateNormal);
            button->setTitleEdgeInsets({0, -45, 0, 0});
        }
    } else {
        button->setTitleForState(text, ui::ControlStateNormal);
        const bool pad = isPadDevice();
        // True for a left item on a tablet and a right item on a phone; those titles are shifted
        // right. The other two combinations are aligned left.
        if (isLeft == pad) {
            button->setTitleEdgeInsets({0, 0, 0, -15});
        } else {
            button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
        }
    }
    return button;
}

void BaseViewController::navItemTypeAndIsLeftAndNavTextAndViewBlockAndAction(NavItemType type, bool isLeft,
                                                                             const std::optional<std::string>& text,
                                                                             ViewBlock viewBlock, ActionBlock action) {
    auto button = makeNavButton(type, isLeft, text);
    // Runs before the font is set below, so a title font chosen in the block is overwritten with
    // size 16, while colours, frame and insets stay.
    if (viewBlock) viewBlock(*button);
    // A given action replaces going back entirely; a caller that wants both must call
    // popViewController itself. The button keeps the action, so an action that needs the screen
    // should capture it weakly, as the default one does.
    if (action) {
        button->addTargetActionForControlEvents([action](ui::Control&) { action(); }, ui::ControlEventTouchUpInside);
    } else {
        // The button ends up in this screen's own navigation item, so a strong capture would let
        // the screen keep itself alive.
        std::weak_ptr<BaseViewController> weak = sharedAs<BaseViewController>();
        button->addTargetActionForControlEvents(
            [weak](ui::Control&) {
                if (auto self = weak.lock()) self->popViewController();
            },
            ui::ControlEventTouchUpInside);
    }
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(16));
    auto item = ui::BarButtonItem::initWithCustomView(button);
    if (isLeft) {
        navigationItem()->setLeftBarButtonItem(item);
    } else {
        navigationItem()->setRightBarButtonItem(item);
    }
}

void BaseViewController::navItemTypeAndIsLeftAndViewBlockAndAction(NavItemType type, bool isLeft,
                                                                   ViewBlock viewBlock, ActionBlock action) {
    // No text is passed, so type 8 through this call gives an item with an empty title unless
    // viewBlock sets one.
    navItemTypeAndIsLeftAndNavTextAndViewBlockAndAction(type, isLeft, std::nullopt, std::move(viewBlock),
                                                        std::move(action));
}

void BaseViewController::navItemIsLeftAndNavTextAndViewBlockAndAction(bool isLeft,
                                                                      const std::optional<std::string>& text,
                                                                      ViewBlock viewBlock, ActionBlock action) {
    // Type 8 has no case in lookForType, so the caller's text passes through unchanged.
    navItemTypeAndIsLeftAndNavTextAndViewBlockAndAction(8, isLeft, text, std::move(viewBlock), std::move(action));
}

void BaseViewController::setCustomNavigationBarWithCallback(const std::string& title, CustomBarCallback callback) {
    const ui::Float width = ui::Screen::mainScreen().bounds().size.width;
    // Leaves the status bar's 20 points free where the view reaches up behind it.
    const ui::Float top = systemMajorVersion() >= 7 ? 20 : 0;
    auto bar = ui::View::create({{0, top}, {width, 44}});
    view()->addSubview(bar);

    auto back = ui::Button::buttonWithType(ui::ButtonType::Custom);
    back->setFrame({{0, 0}, {41, 39}});
    back->setBackgroundColor(ui::Color::clear());
    back->setImageForState(BaseHelper::themeImageWithImageName("backBarButtonItemIcon"), ui::ControlStateNormal);
    // Leaves a drawing area of 10.95 by 19.5 points for the arrow inside the 41 by 39 button,
    // which keeps the touch area larger than the image.
    back->setImageEdgeInsets({9.75, 15.025, 9.75, 15.025});
    std::weak_ptr<BaseViewController> weak = sharedAs<BaseViewController>();
    back->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->popViewController();
        },
        ui::ControlEventTouchUpInside);
    bar->addSubview(back);

    // Equal 80-point margins keep the title centred and clear of the back button: a width of 375
    // gives a label from 80 to 295.
    auto label = ui::Label::create({{80, 0}, {width - 160, 30}});
    label->setBackgroundColor(ui::Color::clear());
    label->setText(title);
    label->setTextColor(ui::Color::whiteColor());
    label->setFont(ui::Font::systemFontOfSize(18));
    label->setTextAlignment(ui::TextAlignment::Center);
    bar->addSubview(label);

    UIViewCategory::setSubViewsMiddle(*bar);
    // Called last, so the caller's changes to the button and label are not overwritten by the
    // setup above.
    if (callback) callback(*back, *label);
}

// --- Going back ---

void BaseViewController::popViewController() {
    auto nav = navigationController();
    // The root of a stack cannot be popped, so at least two screens are needed. A stack holding
    // only its root is closed by dismissing from its top screen, and a screen without a stack
    // dismisses itself. Overriding this method also changes what the default back items do.
    if (nav && nav->viewControllers().size() >= 2) {
        nav->popViewControllerAnimated(true);
    } else if (nav) {
        if (auto top = nav->topViewController()) top->dismissViewControllerAnimatedCompletion(true);
    } else {
        dismissViewControllerAnimatedCompletion(true);
    }
}

bool BaseViewController::findViewControlleNameActionBlock(const std::string& className, FoundBlock block) {
    auto nav = navigationController();
    if (!nav) return false;
    // Copied: the block may change the stack.
    auto stack = nav->viewControllers();
    // Searches from the root upward and stops at the first match, so of two screens of the same
    // class the one nearer the root is found. The result is true even when no block was given.
    for (const auto& vc : stack) {
        if (ScreenClassRegistry::isKindOfClass(*vc, className)) {
            if (block) block(vc);
            return true;
        }
    }
    return false;
}

bool BaseViewController::findViewControlleName(const std::string& className) {
    return findViewControlleNameActionBlock(className, {});
}

void BaseViewController::popToViewControllerNameActionBlock(const std::string& className, FoundBlock block) {
    std::shared_ptr<ui::ViewController> found;
    // The caller's block runs before the pop, so it can hand data to the target screen while this
    // one is still in the stack.
    if (findViewControlleNameActionBlock(className, [&](const std::shared_ptr<ui::ViewController>& vc) {
            found = vc;
            if (block) block(vc);
        })) {
        if (auto nav = navigationController()) nav->popToViewControllerAnimated(found, true);
        return;
    }
    // Without a match the user still goes back one step.
    popViewController();
}

std::shared_ptr<ui::ViewController> BaseViewController::getParentViewController(const std::string& className) const {
    // Starts at the parent, so the screen itself is not a candidate; reaching the top without a
    // match gives nullptr.
    for (auto p = parentViewController(); p; p = p->parentViewController()) {
        if (ScreenClassRegistry::isKindOfClass(*p, className)) return p;
    }
    return nullptr;
}

void BaseViewController::navigationToWebViewTitle(const std::string& url, const std::string& title) {
    auto web = BaseWebViewController::create();
    // Title and address are set before the push, so they are in place when the web screen's view
    // loads. Without a navigation controller nothing is shown.
    web->setTitle(title);
    web->setUrlString(url);
    if (auto nav = navigationController()) nav->pushViewControllerAnimated(web, true);
}

// --- Sign-in and prompts ---

void BaseViewController::showLoginVCrWithCompletion(Completion completion) {
    const std::string name = isPadDevice() ? "LoginViewController" : "LoginViewControllerFor_iPhone";
    // Creating the screen by name avoids a dependency on its header. If the registry returns null
    // or there is no root controller, the method returns without calling completion.
    auto login = ScreenClassRegistry::makeInstance(name);
    if (!login) return;
    auto nav = BaseNavigationController::initWithRootViewController(login);
    auto delegate = ui::Application::shared().delegate();
    auto window = delegate ? delegate->window() : nullptr;
    auto root = window ? window->rootViewController() : nullptr;
    if (!root) return;
    root->presentViewControllerAnimatedCompletion(nav, true, std::move(completion));
}

void BaseViewController::showLoginViewControllerWithCompletion(Completion completion) {
    showLoginVCrWithCompletion(std::move(completion));
}

void BaseViewController::loginOutAndDisMissVCAndShowLoignView() {
    // Sign-in waits for the dismissal to finish, so its presentation does not collide with the one
    // being closed. The lambda captures nothing because this screen may be gone by then.
    dismissViewControllerAnimatedCompletion(false, [] { showLoginVCrWithCompletion({}); });
}

void BaseViewController::loginSuccess() {
    // Asking for view() would load it, so a screen not yet shown is left alone.
    if (!isViewLoaded()) return;
    // The prompt is found by tag alone, so the code that adds it must use 11111 for it to be
    // removed here.
    if (auto prompt = view()->viewWithTag(11111)) prompt->removeFromSuperview();
}

void BaseViewController::reportPageInOutIsIn(const std::string& pageName, bool isIn) {
    auto it = pageReportIds().find(pageName);
    // Screens missing from the table are skipped, as are all screens while no reporter is set.
    if (it == pageReportIds().end() || !pageReporter()) return;
    pageReporter()(isIn ? it->second.first : it->second.second, pageName);
}

std::shared_ptr<ui::View> BaseViewController::showPromptWithTitleMsg(const std::optional<std::string>& title,
                                                                     const std::string& message) {
    if (!promptPresenter()) return nullptr;
    return promptPresenter()(title, message, *this);
}

bool BaseViewController::haveSensitivePromptAlertViewBlock(
    const std::string& text, const std::function<void(const std::shared_ptr<ui::View>&)>& block) {
    // True means the text was rejected and the caller should stop submitting. The block then
    // receives the alert, or nullptr when no presenter is set.
    if (!NSStringCategory::isHaveSensitiveWordWithContentOutWord(text)) return false;
    auto alert = showPromptWithTitleMsg(std::nullopt, "你填写的文字包含了不合适的内容，请修改后再提交");
    if (block) block(alert);
    return true;
}

std::shared_ptr<ui::AlertController> BaseViewController::showActionSheet() {
    auto sheet = ui::AlertController::alertControllerWithTitleMessagePreferredStyle(
        "", "", ui::AlertControllerStyle::ActionSheet);
    sheet->addAction(ui::AlertAction::actionWithTitleStyleHandler("取消", ui::AlertActionStyle::Cancel, {}));
    // Neither action has a handler, so both choices merely close the sheet.
    sheet->addAction(ui::AlertAction::actionWithTitleStyleHandler("确定", ui::AlertActionStyle::Destructive, {}));
    std::shared_ptr<ui::ViewController> presenter = navigationController();
    // Falls back to this screen when it is not inside a navigation controller.
    if (!presenter) presenter = sharedController();
    presenter->presentViewControllerAnimatedCompletion(sheet, true);
    return sheet;
}

// --- Keyboard ---

void BaseViewController::setupForDismissKeyboard() {
    std::weak_ptr<BaseViewController> weak = sharedAs<BaseViewController>();
    // Both observations share this one recogniser, so hiding the keyboard removes exactly what
    // showing it added. It is attached only while the keyboard is up and leaves other taps alone
    // the rest of the time.
    auto tap = ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& recognizer) {
        if (auto self = weak.lock()) self->tapAnywhereToDismissKeyboard(recognizer);
    });
    auto& center = pf::NotificationCenter::defaultCenter();
    // The observations hold the recogniser, never the screen.
    center.removeObserver(dismissKeyboardOwner(this));
    center.addObserver(dismissKeyboardOwner(this), ui::KeyboardWillShowNotification, [weak, tap](const pf::Notification&) {
        if (auto self = weak.lock()) self->view()->addGestureRecognizer(tap);
    });
    center.addObserver(dismissKeyboardOwner(this), ui::KeyboardWillHideNotification, [weak, tap](const pf::Notification&) {
        if (auto self = weak.lock()) self->view()->removeGestureRecognizer(tap);
    });
}

void BaseViewController::tapAnywhereToDismissKeyboard(ui::GestureRecognizer& recognizer) {
    (void)recognizer;
    dismissKeyboard();
}

void BaseViewController::dismissKeyboard() {
    // Ends editing for whichever field inside the view has focus, so callers need not know which
    // one it is.
    if (isViewLoaded()) view()->endEditing(true);
}

}  // namespace kvr
