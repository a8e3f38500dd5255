/*
 * Fills the two columns of the tablet's split view and turns the list's delegate calls into
 * changes of the right-hand column. Every switch goes through showDetail, which sets the same
 * master stack beside another detail stack. Package and calendar stacks sit in a map under fixed
 * keys, while booking and banner stacks are built for each tap and never stored. A new stack
 * starts with the logo page, and the wanted page is then pushed or routed from its top.
 * viewDidLoad has to build the master stack before any of this can work.
 */
#include "TAVCourse/Home/CourseHomePageMainSplitViewControllerForPad.h"

#include "Base/Routing/BaseRoute.h"
#include "Base/Screens/BaseNavigationController.h"
#include "Base/Screens/BaseSplitViewController.h"
#include "Base/Web/BaseWebViewController.h"
#include "Base/Routing/RouteHelper.h"
#include "Base/Routing/ScreenClassRegistry.h"
#include "Base/Images/UIImageCategory.h"
#include "Base/Layout/UIViewCategory.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/Panels/Notices/BannersComboViewHelper.h"
#include "PublicUIClass/Lists/RVRefreshTableView.h"
#include "TAVCourse/Home/CourseHomeCellStyle.h"
#include "TAVCourse/Home/CourseHomeHandOver.h"
#include "TAVCourse/Home/DefaultLogoViewControllerForPad.h"
#include "TAVDatas/Model/SketchTAVModel.h"

namespace kvr {

namespace {

// Both the routes and the stack search find these screens by class name, so the strings must match
// the names the screens go by there.
constexpr const char* kCourseHomeSketchDetailPad = "SketchDetailViewControllerForPad";
constexpr const char* kCourseHomeCalendar = "CourseCalendarListViewController";

// The deepest page of the stack of that class (or a subclass), and its index.
long courseHomeFindPage(const ui::NavigationController& nav, const std::string& className) {
    // The size is made signed before 1 is taken off, so an empty stack starts at -1 and skips the
    // loop. The walk runs from the top down, so the upper of two matching pages wins; a stack of
    // logo, detail and another page gives 1 for the detail class.
    const auto& stack = nav.viewControllers();
    for (long i = static_cast<long>(stack.size()) - 1; i >= 0; --i)
        if (stack[static_cast<std::size_t>(i)] &&
            ScreenClassRegistry::isKindOfClass(*stack[static_cast<std::size_t>(i)], className))
            return i;
    return -1;
}

}  // namespace

void CourseHomePageMainSplitViewControllerForPad::viewDidLoad() {
    BaseSplitViewController::viewDidLoad();
    auto home = CourseHomePageMainViewControllerForPad::create();
    // The list keeps its delegate as a weak pointer, so this controller owning the list's stack
    // and the list pointing back form no ownership cycle.
    home->setDelegate(std::static_pointer_cast<CourseHomePageMainViewControllerForPadDeleage>(
        sharedAs<CourseHomePageMainSplitViewControllerForPad>()));
    masterNavigationController_ = BaseNavigationController::initWithRootViewController(home);
    auto bar = masterNavigationController_->navigationBar();
    // The line between the columns.
    auto line = ui::View::create(ui::Rect(359.5, -20, 0.5, ui::Screen::mainScreen().bounds().height() + 20));
    line->setBackgroundColor(CourseHomeCellStyle::hex("dddddd"));
    // The line covers x 359.5 to 360, the right edge of the 360-wide column. It starts 20 above
    // the bar and is much taller than it, so it shows below the bar only while the bar does not
    // clip its subviews.
    bar->addSubview(line);
    // The border layer is placed for the bar's width now: give the bar its column's first.
    ui::Rect barFrame = bar->frame();
    barFrame.size.width = 360;
    bar->setFrame(barFrame);
    // The border takes the layer's border colour, black unless set: the column line's grey.
    bar->layer()->setBorderColor(CourseHomeCellStyle::hex("dddddd"));
    // The widths are in the order top, right, bottom, left, so only the right edge gets a border.
    UIViewCategory::setBorderWithTopRightBottomLeft(*bar, 0, 1, 0, 0);
    bar->setShadowImage(UIImageCategory::imageWithColorFrame(CourseHomeCellStyle::hex("dddddd"), ui::Rect(0, 0, 1, 0.5)));
    // Comes last because showDetail puts the master stack built above into the first column.
    showDetail(defaultDetailNavigationController());
}

std::shared_ptr<BaseNavigationController> CourseHomePageMainSplitViewControllerForPad::defaultDetailNavigationController() {
    return BaseNavigationController::initWithRootViewController(DefaultLogoViewControllerForPad::create());
}

// The list is the root of the master stack, so the front entry finds it whatever is pushed above.
// The result is null until viewDidLoad has built that stack.
std::shared_ptr<CourseHomePageMainViewControllerForPad> CourseHomePageMainSplitViewControllerForPad::homePage() const {
    if (!masterNavigationController_ || masterNavigationController_->viewControllers().empty()) return nullptr;
    return std::dynamic_pointer_cast<CourseHomePageMainViewControllerForPad>(
        masterNavigationController_->viewControllers().front());
}

// Reads the second column from the split view itself, so there is no separate field to keep in
// step with showDetail. It gives null with fewer than two columns or when the second is another
// kind of controller.
std::shared_ptr<BaseNavigationController> CourseHomePageMainSplitViewControllerForPad::detailNavigationController() const {
    const auto& controllers = viewControllers();
    return controllers.size() < 2 ? nullptr : std::dynamic_pointer_cast<BaseNavigationController>(controllers[1]);
}

// Replaces both columns at once. This class keeps the outgoing detail stack only if it is in the
// map, which is what separates the kept stacks from the one-off ones.
void CourseHomePageMainSplitViewControllerForPad::showDetail(const std::shared_ptr<BaseNavigationController>& detail) {
    setViewControllers({masterNavigationController_, detail});
}

// The package must not be null, because the parameter block reads its id unchecked; the one caller
// returns early on null.
void CourseHomePageMainSplitViewControllerForPad::openSketchDetail(const std::shared_ptr<ui::ViewController>& from,
                                                                    const std::shared_ptr<SketchTAVModel>& sketch,
                                                                    bool reuse) {
    // The block is handed to the detail page, which lives in a stack this controller holds. A
    // strong pointer here could close a cycle and keep the whole split view alive.
    std::weak_ptr<CourseHomePageMainSplitViewControllerForPad> weak =
        sharedAs<CourseHomePageMainSplitViewControllerForPad>();
    // Run when the detail page leaves its stack: the list forgets its highlighted row.
    std::function<void()> popped = [weak] {
        auto self = weak.lock();
        auto home = self ? self->homePage() : nullptr;
        if (!home) return;
        // The stored path is cleared before the reload, so the rows are rebuilt with no package
        // marked as selected.
        home->setSelectedIndexPath(std::nullopt);
        home->mainTableView()->reloadData();
    };
    // On reuse, `from` is the detail page itself and the route carries the method name
    // "refreshData"; otherwise no method is named and `from` is the page to open from.
    RouteHelper::navigationToVCWithSelfTargetNameFunctionNameHandlerParameterBlock(
        from, kCourseHomeSketchDetailPad, reuse ? std::optional<std::string>("refreshData") : std::nullopt,
        [sketch, popped](RouteParameters& parameters) {
            parameters["sketchModel"] = sketch;
            parameters["sketchId"] = sketch->sketchId().value_or("");
            parameters["backItemType"] = std::int64_t{1};
            parameters["popVCBlock"] = popped;
        });
}

// Keeps one detail page per stack. With logo, detail and a further page on the stored stack, the
// search gives 1, the further page is popped and the detail page receives the new package.
void CourseHomePageMainSplitViewControllerForPad::handleCourseListSwitchWithSketchTAVModel(
    const std::shared_ptr<SketchTAVModel>& sketch) {
    if (!sketch) return;
    // The index operator inserts a null entry for a new key and `stored` refers to that entry, so
    // assigning to `stored` fills the map itself. A copy here would lose the new stack.
    auto& stored = navigationControllerDictionary_[kSketchDetailNavigationKey];
    if (!stored) {
        stored = defaultDetailNavigationController();
        showDetail(stored);
        openSketchDetail(stored->topViewController(), sketch, false);
        return;
    }
    showDetail(stored);
    const long at = courseHomeFindPage(*stored, kCourseHomeSketchDetailPad);
    // The kept stack may hold no detail page, for example after the user has gone back to the logo
    // page, so one is routed from the top as for a new stack.
    if (at < 0) {
        openSketchDetail(stored->topViewController(), sketch, false);
        return;
    }
    auto page = stored->viewControllers()[static_cast<std::size_t>(at)];
    // Pages above the detail page belong to the package shown before, so they go before the new
    // one is handed over.
    if (page != stored->topViewController()) stored->popToViewControllerAnimated(page, true);
    // The page already on the stack takes the new package and reloads.
    openSketchDetail(page, sketch, true);
}

void CourseHomePageMainSplitViewControllerForPad::didSelectRowAtAllSketchListWithModel(
    const std::shared_ptr<SketchTAVModel>& model) {
    handleCourseListSwitchWithSketchTAVModel(model);
}

void CourseHomePageMainSplitViewControllerForPad::didSelectRowAtRecentCourseListWithModel(
    const std::shared_ptr<CourseTAVModel>& model) {
    // The lesson is turned into a package model, so it follows the same path, and uses the same
    // stored stack, as a tapped package.
    if (model) handleCourseListSwitchWithSketchTAVModel(SketchTAVModel::initWithCourseTAVModel(model));
}

void CourseHomePageMainSplitViewControllerForPad::navigationToCalendarModule() {
    auto& stored = navigationControllerDictionary_[kCalendarNavigationKey];
    if (stored) {
        showDetail(stored);
        // A calendar anywhere in the kept stack is enough, even below other pages; routing again
        // would put a second one on top.
        if (courseHomeFindPage(*stored, kCourseHomeCalendar) < 0)
            RouteHelper::navigationToVCWithSelfTargetName(stored->topViewController(), kCourseHomeCalendar);
        return;
    }
    stored = defaultDetailNavigationController();
    showDetail(stored);
    RouteHelper::navigationToVCWithSelfTargetName(stored->topViewController(), kCourseHomeCalendar);
}

// The form gets a stack outside the map, so each booking tap starts afresh and the kept package
// and calendar stacks are not touched.
void CourseHomePageMainSplitViewControllerForPad::showBookingForm() {
    auto detail = defaultDetailNavigationController();
    showDetail(detail);
    CourseHomeHandOver::openBooking(detail->topViewController());
}

void CourseHomePageMainSplitViewControllerForPad::reserveBtnClickedAtRecentCourseListCourseAppointmentStatusYes(
    ui::Button&, bool) {
    // The flag is not read here: the pad list refuses accounts that have booked before it calls,
    // and then passes false.
    showBookingForm();
}

void CourseHomePageMainSplitViewControllerForPad::didReserveBtnAtAllSketchListWithModelCourseAppointmentStatusYes(
    const std::shared_ptr<SketchTAVModel>&, bool) {
    showBookingForm();
}

void CourseHomePageMainSplitViewControllerForPad::adBannerClicked(const std::shared_ptr<AdBannersDataModel>& banner) {
    if (!banner) return;
    const std::string link = CourseHomeHandOver::bannerLink(*banner);
    // Stops before a new stack is built, so a banner without a usable link leaves the current
    // detail page in place.
    if (link.empty()) return;
    const auto screen = ui::Screen::mainScreen().bounds();
    auto web = BaseWebViewController::create();
    // The width is that of the detail column, since the page fills only that part of the screen.
    web->setWebViewSize(ui::Size(BaseSplitViewController::detailColumnWidth(), screen.height()));
    web->setUrlString(link);
    auto detail = defaultDetailNavigationController();
    showDetail(detail);
    detail->pushViewControllerAnimated(web, true);
}

void CourseHomePageMainSplitViewControllerForPad::didPushActivityBannerView() {
    // The notice targets the whole split controller, not the list in the master column.
    BannersComboViewHelper::sharedBannersComboViewHelper().alertNoticViewWithTargetVC(sharedController());
}

}  // namespace kvr
