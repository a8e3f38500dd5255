/*
 * Checks what the base screen gives its subclasses: the order of the load hooks, navigation bar
 * items, going back to a named screen, the prompt for listed words, the sign-in screen and closing
 * the keyboard. Small subclasses log their hooks or carry a particular class name, and the fixture
 * registers the names and parents that lookups by name rely on. The page reporter, prompt
 * presenter and class registry are shared by all screens, so the fixture takes its entries out
 * after each test. Most tests load a screen directly, while those about navigation or touch first
 * show it in a window.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Base/BaseScreenTestSupport.h"
#include "Base/Screens/BaseNavigationController.h"
#include "Base/Screens/BaseViewController.h"
#include "Platform/Foundation/Analytics.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Testing/ControllerTestingSupport.h"
#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Font.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TextField.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

namespace {

using kvr::BaseViewController;
using kvr::ScreenClassRegistry;

using Log = std::shared_ptr<std::vector<std::string>>;

// A screen that writes its hooks and life cycle into a log.
class HookScreen : public BaseViewController {
public:
    // Without a log the screen records nothing, which suits the tests that need only a screen with
    // empty hooks.
    static std::shared_ptr<HookScreen> create(Log log = {}) { return ui::make<HookScreen>(std::move(log)); }
    KVR_CLASS_NAME(HookScreen)
    void viewDidLoad() override {
        // Noted before the base call, because that call runs the hooks below; noted after it, the
        // entry would come last.
        note("viewDidLoad");
        BaseViewController::viewDidLoad();
    }
    void loadData() override { note("loadData"); }
    void createFields() override { note("createFields"); }
    // The entry also tells whether the back item already existed when the hook ran, so the order
    // of the two can be checked from the log.
    void createViews() override { note("createViews:" + std::string(hasLeftItem() ? "back" : "none")); }
    void createEvents() override { note("createEvents"); }
    void viewWillAppear(bool animated) override {
        // The base runs first, so the entry is written after its work for this step is done.
        BaseViewController::viewWillAppear(animated);
        note("willAppear");
    }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool animated) override {
        BaseViewController::viewWillDisappear(animated);
        note("willDisappear");
    }
    bool hasLeftItem() { return navigationItem()->leftBarButtonItem() != nullptr; }

protected:
    explicit HookScreen(Log log) : log_(std::move(log)) {}
    void note(const std::string& s) {
        // The log pointer may be null.
        if (log_) log_->push_back(s);
    }
    Log log_;
};

// Stands for a subclass of HookScreen under another name.
class HookSubScreen : public HookScreen {
public:
    static std::shared_ptr<HookSubScreen> create() { return ui::make<HookSubScreen>(Log{}); }
    KVR_CLASS_NAME(HookSubScreen)

protected:
    using HookScreen::HookScreen;
};

// A page-report name from the report table.
class TeacherHomePageViewController : public BaseViewController {
public:
    static std::shared_ptr<TeacherHomePageViewController> create() {
        return ui::make<TeacherHomePageViewController>();
    }
    KVR_CLASS_NAME(TeacherHomePageViewController)
};

class BaseScreenTest : public basetest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ScreenClassRegistry::registerClass("HookScreen", "BaseViewController");
        // The second name is the parent. It links HookSubScreen to HookScreen, which a search by
        // class name needs in order to accept a subclass.
        ScreenClassRegistry::registerClass("HookSubScreen", "HookScreen");
        // Recorded events are shared, so events from earlier tests are dropped before this one
        // looks at the last entry.
        pf::Analytics::clearRecordedEvents();
        // The reporter captures the fixture and therefore must be replaced before the fixture is
        // destroyed. Each report becomes one string, the id followed by the name.
        BaseViewController::setPageReporter([this](std::int64_t id, const std::string& keyword) {
            reports.push_back(std::to_string(id) + " " + keyword);
        });
    }
    void TearDown() override {
        BaseViewController::setPageReporter({});
        // A test's presenter refers to that test's local variables, so it may not outlive the
        // test.
        BaseViewController::setPromptPresenter({});
        ScreenClassRegistry::unregisterClass("HookScreen");
        ScreenClassRegistry::unregisterClass("HookSubScreen");
        // Only the sign-in test registers this name. Removing it here works even when a failed
        // assertion ends that test early.
        ScreenClassRegistry::unregisterClass("LoginViewControllerFor_iPhone");
        ScreenTest::TearDown();
    }
    // Gives null both when there is no item and when its custom view is not a button, so callers
    // check the result before using it if either may happen.
    std::shared_ptr<ui::Button> leftButton(BaseViewController& vc) {
        auto item = vc.navigationItem()->leftBarButtonItem();
        return item ? std::dynamic_pointer_cast<ui::Button>(item->customView()) : nullptr;
    }
    std::shared_ptr<ui::Button> rightButton(BaseViewController& vc) {
        auto item = vc.navigationItem()->rightBarButtonItem();
        return item ? std::dynamic_pointer_cast<ui::Button>(item->customView()) : nullptr;
    }
    std::vector<std::string> reports;
};

// The whole log is compared, so a hook that is missing, repeated or out of order fails the test.
// The second half checks the analytics event and the page reports.
TEST_F(BaseScreenTest, LoadTemplateRunsHooksInOrderAfterTheBackItem) {
    auto log = std::make_shared<std::vector<std::string>>();
    auto screen = HookScreen::create(log);
    auto nav = kvr::BaseNavigationController::initWithRootViewController(screen);
    show(nav);
    std::vector<std::string> expected = {"viewDidLoad", "loadData",   "createFields", "createViews:back",
                                         "createEvents", "willAppear", "didAppear"};
    EXPECT_EQ(*log, expected);
    EXPECT_EQ(screen->preferredStatusBarStyle(), ui::StatusBarStyle::LightContent);
    // The content area below the bar of a 320 x 480 phone.
    ui::Rect bounds = ui::Screen::mainScreen().bounds();
    // 64 points at the top belong to the bars: on a screen 480 points high, 416 remain for the
    // content, starting at y 64.
    EXPECT_EQ(screen->screenSize(), (ui::Size{bounds.size.width, bounds.size.height - 64}));
    EXPECT_EQ(screen->screenRect(), (ui::Rect{{0, 64}, {bounds.size.width, bounds.size.height - 64}}));

    // Page views are named by the class; only names of the report table reach the log.
    auto events = pf::Analytics::recordedEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, pf::AnalyticsEvent::Kind::PageBegin);
    EXPECT_EQ(events.back().name, "HookScreen");
    // Pushing and popping this screen gives one report each, with ids one apart. HookScreen
    // appears as well but leaves no report, as its name is not in the table.
    auto teacher = TeacherHomePageViewController::create();
    nav->pushViewControllerAnimated(teacher, true);
    pf::testing::runFor(1);
    nav->popViewControllerAnimated(true);
    pf::testing::runFor(1);
    EXPECT_EQ(reports, (std::vector<std::string>{"5005000 TeacherHomePageViewController",
                                                 "5005001 TeacherHomePageViewController"}));
}

// The flag is read while the view loads. Setting it later does not remove a back item that is
// already there.
TEST_F(BaseScreenTest, HideLeftNavCountsOnlyBeforeTheViewLoads) {
    auto hidden = HookScreen::create();
    hidden->setHideLeftNav(true);
    hidden->loadViewIfNeeded();
    EXPECT_FALSE(hidden->hasLeftItem());

    auto late = HookScreen::create();
    late->loadViewIfNeeded();
    late->setHideLeftNav(true);
    EXPECT_TRUE(late->hasLeftItem());
}

// Fixed types ignore the caller's "mine" and use their own title, while type 8 and unknown numbers
// such as 99 or -3 show the caller's text. A text item is 40 points wide, or 70 for the
// four-character title.
TEST_F(BaseScreenTest, NavItemTypesGiveTheirTitleAndSize) {
    struct Case {
        kvr::NavItemType type;
        std::optional<std::string> title;  // nullopt: an image item
        ui::Float width;
    };
    const std::vector<Case> cases = {
        {2, "取消", 40},   {5, "取消", 40},  {3, "发布", 40},  {4, "保存", 40},     {6, "提交", 40},
        {7, "编辑", 40},   {8, "mine", 40},  {10, "完成", 40}, {12, "注册", 40},    {15, "取消订单", 70},
        {16, "关闭", 40},  {17, "今天", 40}, {99, "mine", 40}, {-3, "mine", 40},    {1, std::nullopt, 25},
        {9, std::nullopt, 25}, {14, std::nullopt, 20}, {18, std::nullopt, 20},
    };
    // One screen serves all cases, since each call replaces the right item set by the one before.
    auto screen = HookScreen::create();
    screen->loadViewIfNeeded();
    for (const auto& c : cases) {
        // The view block and the action are both empty here, so the call must work without either.
        screen->navItemTypeAndIsLeftAndNavTextAndViewBlockAndAction(c.type, false, "mine", {}, {});
        auto button = rightButton(*screen);
        ASSERT_TRUE(button) << c.type;
        EXPECT_EQ(button->frame().size.width, c.width) << c.type;
        if (c.title) {
            EXPECT_EQ(button->titleForState(ui::ControlStateNormal), c.title) << c.type;
        } else {
            // An image item on the right never shows the caller's text.
            EXPECT_FALSE(button->titleForState(ui::ControlStateNormal)) << c.type;
        }
        EXPECT_EQ(button->titleLabel()->font()->pointSize(), 16) << c.type;
    }
}

// On the left, an image item with text grows from 25 to 70 points to make room for it; with empty
// text it stays a bare image.
TEST_F(BaseScreenTest, ImageItemOnTheLeftShowsNonEmptyText) {
    auto screen = HookScreen::create();
    screen->loadViewIfNeeded();
    screen->navItemTypeAndIsLeftAndNavTextAndViewBlockAndAction(1, true, "返回", {}, {});
    auto button = leftButton(*screen);
    EXPECT_EQ(button->frame().size.width, 70);
    EXPECT_EQ(button->titleForState(ui::ControlStateNormal), "返回");

    screen->navItemTypeAndIsLeftAndNavTextAndViewBlockAndAction(1, true, "", {}, {});
    // The old button is still held here, so the new one cannot get the same address and the
    // comparison is reliable.
    EXPECT_NE(leftButton(*screen), button);  // replaced
    EXPECT_EQ(leftButton(*screen)->frame().size.width, 25);
    EXPECT_FALSE(leftButton(*screen)->titleForState(ui::ControlStateNormal));
}

// The block can change the button, but its font size of 30 is overwritten by 16 afterwards. A
// caller that wants another font has to set it after the call returns.
TEST_F(BaseScreenTest, ViewBlockSeesTheButtonButTheFontIsSetAfterIt) {
    auto screen = HookScreen::create();
    screen->loadViewIfNeeded();
    int calls = 0;
    screen->navItemIsLeftAndNavTextAndViewBlockAndAction(false, "好", [&](ui::Button& b) {
        ++calls;
        b.titleLabel()->setFont(ui::Font::systemFontOfSize(30));
    }, [] {});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(rightButton(*screen)->titleLabel()->font()->pointSize(), 16);
}

// Covers both kinds of tap: an item with its own action, and the default back item, which pops in
// a pushed stack.
TEST_F(BaseScreenTest, ItemActionRunsOnTapAndDefaultItemGoesBack) {
    auto root = HookScreen::create();
    auto nav = kvr::BaseNavigationController::initWithRootViewController(root);
    show(nav);
    auto second = HookScreen::create();
    nav->pushViewControllerAnimated(second, true);
    pf::testing::runFor(1);
    int taps = 0;
    second->navItemTypeAndIsLeftAndViewBlockAndAction(7, false, {}, [&] { ++taps; });
    EXPECT_TRUE(pf::testing::tapBarButton(second->navigationItem()->rightBarButtonItem()));
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(pf::testing::tapBarButton(second->navigationItem()->leftBarButtonItem()));
    pf::testing::runFor(1);
    // The back item took the stack from 2 screens to 1, so only the root is left.
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    // Alone in a presented stack, the back item closes the whole stack.
    auto presented = HookScreen::create();
    auto presentedNav = kvr::BaseNavigationController::initWithRootViewController(presented);
    nav->presentViewControllerAnimatedCompletion(presentedNav, false);
    pf::testing::runFor(1);
    // Stops here if the stack was not presented, since otherwise the null check at the end would
    // pass without proving anything.
    ASSERT_EQ(nav->presentedViewController(), presentedNav);
    EXPECT_TRUE(pf::testing::tapBarButton(presented->navigationItem()->leftBarButtonItem()));
    pf::testing::runFor(1);
    EXPECT_EQ(nav->presentedViewController(), nullptr);
}

// Searches the stack by registered class name, then pops to the match and hands it to the block.
TEST_F(BaseScreenTest, PopToNamedScreenStopsAtTheLowestMatch) {
    auto root = BaseViewController::create();
    auto a = HookScreen::create();
    auto b = HookSubScreen::create();
    auto top = BaseViewController::create();
    auto nav = kvr::BaseNavigationController::initWithRootViewController(root);
    show(nav);
    // Listed from bottom to top, with a HookScreen below its subclass, so that both match the name
    // searched for later.
    nav->setViewControllers({root, a, b, top});
    pf::testing::runFor(1);

    EXPECT_TRUE(top->findViewControlleName("HookSubScreen"));
    EXPECT_FALSE(top->findViewControlleName("NoSuchScreen"));
    // The lookup of a parent by name returns the controller itself, or null when no parent has
    // that name.
    EXPECT_EQ(top->getParentViewController("BaseNavigationController"), nav);
    EXPECT_EQ(top->getParentViewController("UITabBarController"), nullptr);

    // A subclass matches too, so the lower of the two HookScreens wins.
    std::shared_ptr<ui::ViewController> found;
    top->popToViewControllerNameActionBlock("HookScreen", [&](const std::shared_ptr<ui::ViewController>& vc) {
        found = vc;
    });
    pf::testing::runFor(1);
    EXPECT_EQ(found, a);
    EXPECT_EQ(nav->topViewController(), a);

    // No match: the plain back action.
    bool called = false;
    // After the first pop the stack is root and a, so the plain back action ends at root and the
    // block is not called.
    a->popToViewControllerNameActionBlock("NoSuchScreen", [&](const auto&) { called = true; });
    pf::testing::runFor(1);
    EXPECT_FALSE(called);
    EXPECT_EQ(nav->topViewController(), root);
}

// Uses a word list of its own, so the result does not depend on the words in the real resources.
TEST_F(BaseScreenTest, SensitivePromptOnlyForListedWords) {
    std::string dir = pf::testing::freshDirectory("base-sensitive");
    std::filesystem::create_directories(dir + "/words/ResourcesForCommon.bundle");
    std::ofstream(dir + "/words/ResourcesForCommon.bundle/Sensitive.plist")
        << "<plist><array><string>badword</string></array></plist>\n";
    // The list is found below this directory, under the path created above. The reset after it
    // makes the next check read this list and not one loaded earlier.
    pf::Config::shared().setString("resources.dir", dir);
    kvr::NSStringCategory::resetSensitiveWords();

    std::vector<std::string> shown;
    // Stands in for the real prompt: it records the title and message, and the view it returns is
    // what the caller's block should receive.
    BaseViewController::setPromptPresenter(
        [&](const std::optional<std::string>& title, const std::string& message, BaseViewController&) {
            shown.push_back(title.value_or("<none>") + "|" + message);
            return ui::View::create();
        });
    auto screen = HookScreen::create();
    int blocks = 0;
    // Text without a listed word returns false and neither shows a prompt nor runs the block, so a
    // caller can go on at once.
    EXPECT_FALSE(screen->haveSensitivePromptAlertViewBlock("clean text", [&](const auto&) { ++blocks; }));
    EXPECT_EQ(blocks, 0);
    EXPECT_TRUE(shown.empty());
    std::shared_ptr<ui::View> handed;
    // The listed word is found inside a longer text. True tells the caller to stop, and the block
    // gets the prompt's view exactly once.
    EXPECT_TRUE(screen->haveSensitivePromptAlertViewBlock("a badword here", [&](const auto& v) {
        ++blocks;
        handed = v;
    }));
    EXPECT_EQ(blocks, 1);
    EXPECT_TRUE(handed);
    EXPECT_EQ(shown, std::vector<std::string>{"<none>|你填写的文字包含了不合适的内容，请修改后再提交"});

    // The configuration is shared, so the test takes its directory out again and drops the words
    // loaded from it.
    pf::Config::shared().setString("resources.dir", "");
    kvr::NSStringCategory::resetSensitiveWords();
}

// The sign-in screen is looked up by its registered name, so the outcome depends on whether that
// name is known when the call is made.
TEST_F(BaseScreenTest, SignInScreenIsPresentedInABaseNavigationController) {
    auto root = HookScreen::create();
    show(root);
    bool done = false;
    // Without the phone sign-in class nothing is shown.
    BaseViewController::showLoginVCrWithCompletion([&] { done = true; });
    pf::testing::runFor(1);
    // The completion is not called when nothing could be presented, so callers cannot rely on it
    // to run every time.
    EXPECT_FALSE(done);
    EXPECT_EQ(root->presentedViewController(), nullptr);

    // The factory returns a HookScreen under the sign-in name, which lets the last check recognise
    // the presented screen by its type.
    ScreenClassRegistry::registerClass("LoginViewControllerFor_iPhone", "BaseViewController",
                                       [] { return HookScreen::create(); });
    root->showLoginViewControllerWithCompletion([&] { done = true; });
    pf::testing::runFor(1);
    EXPECT_TRUE(done);
    auto nav = std::dynamic_pointer_cast<kvr::BaseNavigationController>(root->presentedViewController());
    ASSERT_TRUE(nav);
    EXPECT_TRUE(std::dynamic_pointer_cast<HookScreen>(nav->topViewController()));
}

// Goes through the real sequence of focus, typing and a tap elsewhere, because the tap only ends
// editing while the keyboard shows.
TEST_F(BaseScreenTest, TapAnywhereEndsEditingWhileTheKeyboardShows) {
    auto screen = HookScreen::create();
    show(screen);
    auto field = ui::TextField::create({{20, 100}, {200, 30}});
    screen->view()->addSubview(field);
    screen->setupForDismissKeyboard();
    // Everything below needs the focus: without it no text would arrive and the last check would
    // pass for the wrong reason.
    ASSERT_TRUE(field->becomeFirstResponder());
    pf::testing::runFor(1);
    pf::testing::typeText("ab");
    EXPECT_EQ(field->text(), "ab");
    // The field covers y 100 to 130, so this point lies well outside it and the tap lands on the
    // screen's own view.
    pf::testing::tap(screen->view(), ui::Point{150, 300});
    pf::testing::runFor(1);
    EXPECT_FALSE(field->isFirstResponder());
    // Text input state is shared between tests and is cleared for the next one.
    pf::testing::resetTextInput();
}

// Neither the back button's action nor the keyboard observers may own the screen, or it would stay
// in memory after it is closed.
TEST_F(BaseScreenTest, DefaultBackItemDoesNotKeepTheScreen) {
    std::weak_ptr<HookScreen> weak;
    // Declared outside the block so that the button outlives the screen and can still be tapped
    // afterwards.
    std::shared_ptr<ui::Button> back;
    {
        auto screen = HookScreen::create();
        screen->loadViewIfNeeded();
        screen->setupForDismissKeyboard();
        back = leftButton(*screen);
        weak = screen;
        // Called while the screen is still held; the end of the block then drops the last
        // reference the test has.
        screen->teardown();
    }
    EXPECT_TRUE(weak.expired());
    // A released screen makes the tap do nothing.
    back->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    // The screen had asked to follow the keyboard, so this posting checks that nothing reacts on
    // its behalf once it is gone.
    pf::NotificationCenter::defaultCenter().postNotificationName(ui::KeyboardWillShowNotification);
}

}  // namespace
