// The tablet's course home without a server: the pad page's highlight and hand-overs to
// its delegate, and the split view's detail stacks (the package, the calendar, the
// booking form and a banner's page).

#include <gtest/gtest.h>

#include "Base/Routing/BaseRoute.h"
#include "Base/Screens/BaseNavigationController.h"
#include "Base/Screens/BaseViewController.h"
#include "Base/Web/BaseWebViewController.h"
#include "Base/Routing/ScreenClassRegistry.h"
#include "BaseDatas/Model/PullParams.h"
#include "HomeFixture.h"
#include "KVRAdvBanner/View/AdBannersView.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/TabBarItem.h"
#include "PublicUIClass/Panels/Guides/LeaderView.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "PublicUIClass/Lists/RVRefreshTableView.h"
#include "TAVCourse/Home/CourseHomePageMainSplitViewControllerForPad.h"
#include "TAVCourse/Home/CourseHomePageMainViewControllerForPad.h"
#include "TAVCourse/Home/CourseHomePageMainViewControllerForPhone.h"
#include "TAVCourse/Home/DefaultLogoViewControllerForPad.h"
#include "TAVDatas/Model/CourseTAVModel.h"
#include "TAVDatas/Model/SketchTAVModel.h"

namespace kvr::testing {
namespace {

// Writes each delegate call down as a short string, in order, so that a test can compare a whole
// sequence at once. A call that should not happen then shows up as an extra entry. A package
// without an id is recorded with an empty one.
struct HomePadCalls : CourseHomePageMainViewControllerForPadDeleage {
    std::vector<std::string> calls;
    void adBannerClicked(const std::shared_ptr<AdBannersDataModel>& b) override {
        calls.push_back("banner " + b->routeURL());
    }
    void reserveBtnClickedAtRecentCourseListCourseAppointmentStatusYes(ui::Button&, bool booked) override {
        calls.push_back(std::string("reserve lessons ") + (booked ? "booked" : "not booked"));
    }
    void navigationToCalendarModule() override { calls.push_back("calendar"); }
    void didReserveBtnAtAllSketchListWithModelCourseAppointmentStatusYes(const std::shared_ptr<SketchTAVModel>& m,
                                                                        bool) override {
        calls.push_back("reserve " + m->sketchId().value_or(""));
    }
    void didSelectRowAtRecentCourseListWithModel(const std::shared_ptr<CourseTAVModel>&) override {
        calls.push_back("lesson");
    }
    void didSelectRowAtAllSketchListWithModel(const std::shared_ptr<SketchTAVModel>& m) override {
        calls.push_back("package " + m->sketchId().value_or(""));
    }
    void didPushActivityBannerView() override { calls.push_back("notices"); }
};

// The type decides how a row behaves in these tests: packages of type 1 and 2 open a detail page,
// while type 0 is the bookable one that does not take the highlight.
std::shared_ptr<SketchTAVModel> homePadSketch(const std::string& id, std::int64_t type) {
    auto sketch = std::make_shared<SketchTAVModel>();
    sketch->setSketchId(id);
    sketch->setSketchType(type);
    sketch->setTitle("课程包 " + id);
    return sketch;
}

// The routes opened, by target and function; "SketchDetailViewControllerForPad" pushes a
// stand-in page so the split view finds it on its stack later.
struct HomePadOpened {
    // The parameters are kept as well as the names, because a test later takes the "popVCBlock"
    // callback out of them and runs it.
    std::string target, function;
    RouteParameters parameters;
};
// Route objects are made by the registered factory, out of a test's reach, so they report through
// this one list. It lives as long as the program, and SetUp has to empty it for each test.
std::vector<HomePadOpened>& homePadOpened() {
    static std::vector<HomePadOpened> opened;
    return opened;
}

// Reports the real detail page's class name, which is what the tests read back from the stack,
// without needing that page or its requests.
class HomePadDetailStandIn : public BaseViewController {
public:
    static std::shared_ptr<HomePadDetailStandIn> create() { return ui::make<HomePadDetailStandIn>(); }
    KVR_CLASS_NAME(SketchDetailViewControllerForPad)

protected:
    HomePadDetailStandIn() = default;
};

// Does the same for the calendar page, so a stack holding it can be told from a package stack.
class HomePadCalendarStandIn : public BaseViewController {
public:
    static std::shared_ptr<HomePadCalendarStandIn> create() { return ui::make<HomePadCalendarStandIn>(); }
    KVR_CLASS_NAME(CourseCalendarListViewController)

protected:
    HomePadCalendarStandIn() = default;
};

class HomePadRoute : public BaseRoute {
public:
    explicit HomePadRoute(const RouteParameters& p) : BaseRoute(p) {}
    void navigationToViewControllerAction() override {
        const std::string target = stringValue(parameters(), "object");
        // Recorded before the early returns, so function calls and requests without a navigation
        // controller are counted too.
        homePadOpened().push_back({target, functionName(), parameters()});
        // This kind of route runs a function on a page already there, such as "refreshData".
        // Pushing here would put a second detail page on the stack.
        if (navigationType() == RouteNavigationFunction) return;
        auto from = selfViewController();
        auto nav = from ? from->navigationController() : nullptr;
        if (!nav) return;
        // Pushed without animation, because the tests read the stack straight after the call
        // without running the clock.
        if (target == "SketchDetailViewControllerForPad") nav->pushViewControllerAnimated(HomePadDetailStandIn::create(), false);
        if (target == "CourseCalendarListViewController") nav->pushViewControllerAnimated(HomePadCalendarStandIn::create(), false);
    }
};

// SetUp and TearDown both walk this list, so a target added here is registered and removed alike.
const char* const kHomePadTargets[] = {"SketchDetailViewControllerForPad", "CourseCalendarListViewController",
                                       "ReserveCourseViewController", "CourseViewController"};

class HomePadTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // The base SetUp leaves a phone, so the switch to the tablet comes after it. Device, role
        // and routes are all in place before a test builds its first page.
        useDevice(ui::ShellDevice::Pad);
        signInAs(4);
        for (const char* t : kHomePadTargets)
            BaseRoute::registerRouteClass(t, [](const RouteParameters& p) { return std::make_unique<HomePadRoute>(p); });
        ScreenClassRegistry::registerClass("SketchDetailViewControllerForPad", "BaseViewController");
        ScreenClassRegistry::registerClass("CourseCalendarListViewController", "BaseViewController");
        homePadOpened().clear();
    }
    void TearDown() override {
        // The pages leave the window while their routes are still registered. The base TearDown
        // comes last because it runs the clock for three more seconds and empties the window.
        window->setRootViewController(nullptr);
        for (const char* t : kHomePadTargets) BaseRoute::unregisterRouteClass(t);
        ScreenClassRegistry::unregisterClass("SketchDetailViewControllerForPad");
        ScreenClassRegistry::unregisterClass("CourseCalendarListViewController");
        HomeTest::TearDown();
    }
    // The page's lists as if the server had answered.
    static void fill(BaseCourseHomePageMainViewController& page) {
        auto lesson = std::make_shared<CourseTAVModel>();
        lesson->setCourseId("CR1");
        lesson->setTitle("二元一次方程组");
        // Each list's page number is set to 1 before the list is handed over, so both arrive as a
        // first page.
        page.recentCourseParam()->setPageNo(1);
        page.recentCourseListReceived({lesson});
        page.allSketchListParam()->setPageNo(1);
        // The tests address these rows by position: the lesson is {0, 0}, and A, B and P are {1,
        // 0}, {1, 1} and {1, 2}. A change of order here breaks their index paths.
        page.allSketchListReceived({homePadSketch("A", 2), homePadSketch("B", 1), homePadSketch("P", 0)});
    }
};

// The tablet's homework guide stands over the 个人中心 tab, under which homework lives, and
// its pointer's tip touches that tab: for the teacher's and the student's card alike.
TEST_F(HomePadTest, TheHomeworkGuidePointsAtTheUserCentreTab) {
    // Builds a plain three-tab screen, asks leaderChoice for the card's place, and checks it
    // twice: by arithmetic against the tab's rectangle, then by pixels in a rendered picture.
    auto tabs = ui::TabBarController::create();
    std::vector<std::shared_ptr<ui::ViewController>> pages;
    for (const char* title : {"我的课程", "消息", "个人中心"}) {
        auto page = ui::ViewController::create();
        page->view()->setBackgroundColor(ui::Color::whiteColor());
        page->setTabBarItem(ui::TabBarItem::initWithTitleImageTag(title, nullptr, 0));
        pages.push_back(page);
    }
    tabs->setViewControllers(pages);
    window->setRootViewController(tabs);
    window->layoutIfNeeded();
    auto centre = tabs->tabBar()->buttonAtIndex(2);
    ASSERT_TRUE(centre);
    // The tab's rectangle is converted to the window's coordinates, the ones the guide's position
    // is compared in.
    const ui::Rect tab = centre->convertRectToView(centre->bounds(), window.get());
    for (std::uint64_t role : {1, 4}) {
        SCOPED_TRACE(role);
        signInAs(role);
        const auto choice = BaseCourseHomePageMainViewController::leaderChoice();
        ASSERT_TRUE(choice.hasStep);
        // The pointer's tip is taken as the middle of the picture's bottom edge. A card at left
        // 100, top 300, 200 wide and 150 high would have its tip at (200, 450).
        const ui::Point tip{choice.left + choice.width / 2, choice.top + choice.height};
        EXPECT_GE(tip.x, tab.minX());
        EXPECT_LE(tip.x, tab.maxX());
        EXPECT_NEAR(tip.y, tab.minY(), 1) << "the pointer ends on the tab bar";
        auto guide = LeaderView::initWithKeyAndDataSource(std::string("kHomePadGuide") + std::to_string(role),
                                                          {{LeaderItem{choice.imageName, choice.left, choice.top,
                                                                       choice.width, choice.height}}});
        guide->show();
        // The guide goes onto the application's window; this test's window stands for it.
        if (guide->superview() != window) window->addSubview(guide);
        // The guide must cover the whole window from its origin, or the card's position would no
        // longer match the tab's rectangle.
        guide->setFrame(window->bounds());
        guide->layoutIfNeeded();
        ui::render(*window, pf::testing::outputDirectory() + "/home-pad-homework-guide-" + std::to_string(role) + ".png", 1);
        // At scale 1 a pixel is a point, so the tip's coordinates serve directly as pixel
        // positions.
        auto shot = ui::renderToImage(*window, 1, true);
        ASSERT_TRUE(shot);
        // The card is light where the pointer ends, just above the tab, and the dimmed page
        // shows beside the pointer: the picture is a card with a pointer, not a plain slab.
        const auto atTip = shot->rgbaAtPixel(int(tip.x), int(tip.y) - 3);
        // Taken at the same height but 4 pixels in from the card's left edge, where a card with a
        // pointer leaves the page visible. A picture filled to its corners would be light here
        // too.
        const auto besideTip = shot->rgbaAtPixel(int(choice.left) + 4, int(tip.y) - 3);
        // Just the red value is compared: above 224 counts as the light card, below 160 as the
        // dimmed page.
        EXPECT_GT(atTip[0], 0xe0);
        EXPECT_LT(besideTip[0], 0xa0);
        // Removed so that the first role's guide does not show in the second role's picture.
        guide->removeFromSuperview();
    }
}

// Drives the pad page by calling its table and banner methods directly, and follows two things:
// the calls sent to the delegate and the row left highlighted.
TEST_F(HomePadTest, PadPageKeepsThePackageShownHighlighted) {
    auto page = CourseHomePageMainViewControllerForPad::create();
    auto calls = std::make_shared<HomePadCalls>();
    // The delegate is set before the page goes on the window, because loading the page already
    // sends the "notices" call expected below.
    page->setDelegate(calls);
    window->setRootViewController(BaseNavigationController::initWithRootViewController(page));
    window->layoutIfNeeded();
    fill(*page);
    // Loading the page asked for the notice pop-up.
    EXPECT_EQ(calls->calls, (std::vector<std::string>{"notices"}));
    // Emptied once, so the later lists start at the first selected row and keep growing to the end
    // of the test.
    calls->calls.clear();
    auto table = page->mainTableView();
    auto selected = [&] { return table->indexPathForSelectedRow(); };

    page->tableViewDidSelectRowAtIndexPath(*table, {1, 0});
    EXPECT_EQ(calls->calls, (std::vector<std::string>{"package A"}));
    // No finger touched the table, so the highlight must have been set by the page itself.
    EXPECT_EQ(selected(), (ui::IndexPath{1, 0}));
    // A lesson row and a bookable package leave A highlighted and send nothing.
    page->tableViewDidSelectRowAtIndexPath(*table, {0, 0});
    // Row {1, 2} is package P of type 0, the bookable one.
    page->tableViewDidSelectRowAtIndexPath(*table, {1, 2});
    EXPECT_EQ(selected(), (ui::IndexPath{1, 0}));
    EXPECT_EQ(calls->calls.size(), 1u);
    // The calendar, a banner or a booking takes the detail pane: the highlight goes.
    page->navigationToCalendarModule();
    // The table's selection and the page's stored index path are checked separately; clearing one
    // alone would leave the two out of step.
    EXPECT_FALSE(selected());
    EXPECT_FALSE(page->selectedIndexPath());

    auto banner = AdBannersDataModel::create();
    // A link of blanks must send nothing: the list below has one banner entry although two banners
    // were opened.
    banner->setRouteURL("   ");
    page->navigationToADWebView(banner);
    banner->setRouteURL("https://h5.example.com/a.html");
    page->navigationToADWebView(banner);
    page->reserveBtnClicked(*ui::Button::create());
    EXPECT_EQ(calls->calls, (std::vector<std::string>{"package A", "calendar", "banner https://h5.example.com/a.html",
                                                      "reserve lessons not booked"}));
}

// The steps build on each other and cannot be reordered: the package stack is opened, reused and
// popped, then the calendar stack joins it, and finally booking and a banner replace the pane
// without being stored.
TEST_F(HomePadTest, SplitViewKeepsThePackageAndCalendarStacks) {
    auto split = CourseHomePageMainSplitViewControllerForPad::create();
    window->setRootViewController(split);
    window->layoutIfNeeded();
    auto home = split->homePage();
    ASSERT_TRUE(home);
    // The cast is needed because the delegate base may sit at another address inside the split
    // object than the object itself.
    EXPECT_EQ(home->delegate().get(), static_cast<CourseHomePageMainViewControllerForPadDeleage*>(split.get()));
    // Asks the split view for its stack on each call, since the detail controller is swapped
    // during the test. The names run from the root to the top, joined by "+".
    auto detailNames = [&] {
        std::string out;
        for (const auto& vc : split->detailNavigationController()->viewControllers())
            out += (out.empty() ? "" : "+") + ScreenClassRegistry::classNameOf(*vc);
        return out;
    };
    EXPECT_EQ(detailNames(), "DefaultLogoViewControllerForPad");

    // The master bar ends in the columns' grey line, no black edge beside it.
    {
        auto bar = split->homePage()->navigationController()->navigationBar();
        const ui::Rect barOnScreen = bar->convertRectToView(bar->bounds(), nullptr);
        ui::render(*window, pf::testing::outputDirectory() + "/home-pad-master-bar.png", 2);
        auto shot = ui::renderToImage(*window, 2, true);
        ASSERT_TRUE(shot);
        // The picture is rendered at scale 2, so points are doubled. A bar from 20 to 64 has its
        // middle at 42, which is pixel row 84.
        const int y = int((barOnScreen.minY() + barOnScreen.maxY()) / 2 * 2);
        int darkest = 255;
        // Looks at six pixels across the bar's right end, four inside and two beyond. For a bar
        // ending at 360 these are 716 to 721. The darkest one decides, so a single dark column is
        // enough to fail.
        for (int x = int(barOnScreen.maxX() * 2) - 4; x < int(barOnScreen.maxX() * 2) + 2; ++x)
            darkest = std::min<int>(darkest, shot->rgbaAtPixel(x, y)[0]);
        EXPECT_GE(darkest, 0xc0) << "a dark edge at the bar's right end";
    }

    // First package: logo page + detail, by route with the package and back item 1.
    split->didSelectRowAtAllSketchListWithModel(homePadSketch("A", 2));
    EXPECT_EQ(detailNames(), "DefaultLogoViewControllerForPad+SketchDetailViewControllerForPad");
    // Asserted rather than expected, because the next lines index into the list.
    ASSERT_EQ(homePadOpened().size(), 1u);
    EXPECT_EQ(BaseRoute::stringValue(homePadOpened()[0].parameters, "sketchId"), "A");
    EXPECT_EQ(BaseRoute::integerValue(homePadOpened()[0].parameters, "backItemType"), 1);
    // Kept to check later that the very same controller comes back, not merely one with equal
    // pages.
    auto packageStack = split->detailNavigationController();

    // A second package: the same page takes it and reloads.
    split->didSelectRowAtAllSketchListWithModel(homePadSketch("B", 1));
    ASSERT_EQ(homePadOpened().size(), 2u);
    // The second package arrives as a function call on the page already shown, carrying the whole
    // model, where the first opening was checked by its "sketchId".
    EXPECT_EQ(homePadOpened()[1].function, "refreshData");
    EXPECT_EQ(BaseRoute::objectValue<SketchTAVModel>(homePadOpened()[1].parameters, "sketchModel")->sketchId(), "B");
    EXPECT_EQ(detailNames(), "DefaultLogoViewControllerForPad+SketchDetailViewControllerForPad");

    // A screen above the detail: the next package pops back to the detail page.
    packageStack->pushViewControllerAnimated(BaseViewController::create(), false);
    split->didSelectRowAtAllSketchListWithModel(homePadSketch("A", 2));
    // Gives the pop time to finish before the stack is read.
    pf::testing::runFor(1);
    EXPECT_EQ(detailNames(), "DefaultLogoViewControllerForPad+SketchDetailViewControllerForPad");

    // The calendar gets its own stack; going back and forth shows both stacks unchanged.
    split->navigationToCalendarModule();
    auto calendarStack = split->detailNavigationController();
    // The two stacks must be different objects, or opening the calendar would have changed the
    // package's pages.
    EXPECT_NE(calendarStack, packageStack);
    EXPECT_EQ(calendarStack->viewControllers().size(), 2u);
    split->didSelectRowAtAllSketchListWithModel(homePadSketch("A", 2));
    EXPECT_EQ(split->detailNavigationController(), packageStack);
    // Counted after the return to the package, because that selection may itself add a route. The
    // count then covers just the second visit to the calendar, which must open nothing.
    const auto opened = homePadOpened().size();
    split->navigationToCalendarModule();
    EXPECT_EQ(split->detailNavigationController(), calendarStack);
    EXPECT_EQ(calendarStack->viewControllers().size(), 2u) << "no second calendar";
    EXPECT_EQ(homePadOpened().size(), opened);

    // Booking and banners always get a fresh stack; the stored ones stay.
    split->reserveBtnClickedAtRecentCourseListCourseAppointmentStatusYes(*ui::Button::create(), true);
    // The booking route pushes nothing here, so the check is that the pane holds another
    // controller and that the last recorded target is the booking page.
    auto booking = split->detailNavigationController();
    EXPECT_NE(booking, calendarStack);
    EXPECT_EQ(homePadOpened().back().target, "ReserveCourseViewController");
    auto banner = AdBannersDataModel::create();
    banner->setRouteURL("https://h5.example.com/a.html");
    split->adBannerClicked(banner);
    pf::testing::runFor(1);
    EXPECT_EQ(detailNames(), "DefaultLogoViewControllerForPad+BaseWebViewController");
    // Still two entries, after four kinds of page have been shown: the booking and banner stacks
    // were not stored.
    EXPECT_EQ(split->navigationControllerDictionary().size(), 2u);

    // The pop action of a detail page: the list forgets its highlight.
    home->setSelectedIndexPath(ui::IndexPath{1, 0});
    // The cast works just for this exact function type; another type, or a missing key, throws and
    // fails the test. The callback comes from the first package's route, recorded near the start.
    auto popped = std::any_cast<std::function<void()>>(homePadOpened()[0].parameters.at("popVCBlock"));
    popped();
    EXPECT_FALSE(home->selectedIndexPath());
}

// The detail column's pages lay out for the column beside the list: the logo stands at
// its centre and a banner's page spans it (reckoned 70 points narrower, both fell short).
TEST_F(HomePadTest, DetailPagesLayOutForTheDetailColumn) {
    // Measures both pages against the column actually on screen, so a page laid out for a wrong
    // width shows up as an offset or a gap.
    auto split = CourseHomePageMainSplitViewControllerForPad::create();
    window->setRootViewController(split);
    window->layoutIfNeeded();
    pf::testing::runFor(1);
    auto stack = split->detailNavigationController();
    ASSERT_TRUE(stack);
    const ui::Rect column = stack->view()->convertRectToView(stack->view()->bounds(), nullptr);
    // The list takes 360 of the 1024 points, which leaves 664 for the detail column. This is
    // asserted first, since the later checks compare with it.
    ASSERT_NEAR(column.size.width, 1024 - 360, 1);
    std::shared_ptr<ui::View> logo;
    // Looks through the page's direct subviews for an image view; an image view nested deeper
    // would not be found.
    for (const auto& v : stack->topViewController()->view()->subviews())
        if (std::dynamic_pointer_cast<ui::ImageView>(v)) logo = v;
    ASSERT_TRUE(logo);
    EXPECT_NEAR(logo->convertRectToView(logo->bounds(), nullptr).midX(), column.midX(), 1);

    auto banner = AdBannersDataModel::create();
    banner->setRouteURL("https://h5.example.com/a.html");
    split->adBannerClicked(banner);
    pf::testing::runFor(1);
    // The cast gives null if the top page is of another class, and the assertion then stops the
    // test before the width is read.
    auto web = std::dynamic_pointer_cast<BaseWebViewController>(split->detailNavigationController()->topViewController());
    ASSERT_TRUE(web);
    EXPECT_NEAR(web->webViewSize().width, column.size.width, 1);
}

// Goes through links that must leave the phone's stack at its single home page, then one https
// link that must push the web page.
TEST_F(HomePadTest, PhoneBannerOpensOnlyWebLinks) {
    // The fixture has set up a tablet, so the same window is turned back to phone size before the
    // page is made.
    useDevice(ui::ShellDevice::Phone);
    auto page = CourseHomePageMainViewControllerForPhone::create();
    auto nav = BaseNavigationController::initWithRootViewController(page);
    window->setRootViewController(nav);
    window->layoutIfNeeded();
    auto banner = AdBannersDataModel::create();
    for (const char* link : {"", "   ", "file:///etc/hosts", "javascript:alert(1)"}) {
        banner->setRouteURL(link);
        page->navigationToADWebView(banner);
        // The same banner object is given each link in turn, so the stack must still hold one page
        // after each; a page pushed by one link would fail the following ones too.
        EXPECT_EQ(nav->viewControllers().size(), 1u) << link;
    }
    banner->setRouteURL("https://h5.example.com/a.html");
    page->navigationToADWebView(banner);
    pf::testing::runFor(1);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    auto web = std::dynamic_pointer_cast<BaseWebViewController>(nav->topViewController());
    ASSERT_TRUE(web);
    // The web page must receive the address exactly as the banner held it.
    EXPECT_EQ(web->urlString(), "https://h5.example.com/a.html");
}

}  // namespace
}  // namespace kvr::testing
