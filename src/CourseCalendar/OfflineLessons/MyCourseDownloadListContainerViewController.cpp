/*
 * Joins a strip of subject tabs to a pager with one download list per subject. The subject names
 * feed the strip, the strip's titles decide how many lists are made, and the lists become both
 * child controllers and pages in the same order, so one index serves all three. Tab taps and
 * finished swipes both end by updating currentSelectedVC_, the list that edit mode acts on. Edit
 * mode is closed before the selection changes or the lists are rebuilt, since afterwards the call
 * would reach a different list.
 */
#include "CourseCalendar/OfflineLessons/MyCourseDownloadListContainerViewController.h"

#include <cmath>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "BaseDatas/Module/PlaybackFileModule.h"
#include "CourseCalendar/OfflineLessons/MyCourseDownloadListCell.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/Lists/RVRefreshTableView.h"

namespace kvr {

namespace {

constexpr ui::Float kOfflineTabHeight = 40;
// Taken off the list's height during editing to leave room beneath it.
constexpr ui::Float kOfflineEditBarHeight = 40;

}  // namespace

ui::Float MyCourseDownloadListContainerViewController::widthForView() { return MyCourseDownloadListCell::layoutWidth(); }

// Worked out from the screen, so it can be used before the view has been laid out. A screen 667
// points high gives 603.
ui::Float MyCourseDownloadListContainerViewController::visibleHeight() {
    // The application frame (below the 20-point status bar) less the navigation bar.
    return ui::Screen::mainScreen().bounds().size.height - 20 - 44;
}

// A separate flag marks the read as done, because an empty list is a valid result and would
// otherwise be fetched again on each call. The returned reference is to the member, so its
// contents change when reloadData runs.
const std::vector<std::string>& MyCourseDownloadListContainerViewController::subjectListDataSource() {
    if (!subjectsRead_) {
        subjectListDataSource_ = PlaybackFileModule::getVideoSubjectFromDb();
        subjectsRead_ = true;
    }
    return subjectListDataSource_;
}

const std::shared_ptr<RVScrollViewMenuView>& MyCourseDownloadListContainerViewController::subjectScrollView() {
    if (!subjectScrollView_) {
        const bool pad = isPadDevice();
        subjectScrollView_ = RVScrollViewMenuView::initWithFrame(ui::Rect(10, 0, widthForView() - 20, kOfflineTabHeight));
        subjectScrollView_->setBackgroundColor(pad ? ui::Color::fromHex("f7f7f7") : ui::Color::whiteColor());
        subjectScrollView_->setUnSelectedColor(ui::Color::fromHex("aaaaaa"));
        subjectScrollView_->setLeftSpacing(pad ? 50 : 10);
        subjectScrollView_->setSpacing(pad ? 50 : 20);
        subjectScrollView_->setDelegate(std::static_pointer_cast<RVScrollViewMenuViewDelegate>(
            sharedAs<MyCourseDownloadListContainerViewController>()));
    }
    return subjectScrollView_;
}

// Asking for the strip here creates it if needed, since the pager starts at its lower edge. With a
// visible height of 603 the pager gets 563.
const std::shared_ptr<RVCollectionChildVCView>& MyCourseDownloadListContainerViewController::collectionChildVCView() {
    if (!collectionChildVCView_) {
        const ui::Float top = subjectScrollView()->frame().maxY();
        collectionChildVCView_ =
            RVCollectionChildVCView::initWithFrame(ui::Rect(0, top, widthForView(), visibleHeight() - top));
        collectionChildVCView_->setDelegate(std::static_pointer_cast<RVCollectionChildVCViewDelegate>(
            sharedAs<MyCourseDownloadListContainerViewController>()));
    }
    return collectionChildVCView_;
}

// The strip needs its titles before addChildViewControllers runs, because that makes one list per
// title.
void MyCourseDownloadListContainerViewController::createViews() {
    const bool pad = isPadDevice();
    headerView_ = ui::View::create(ui::Rect(0, 0, widthForView(), kOfflineTabHeight));
    headerView_->setBackgroundColor(pad ? ui::Color::fromHex("f7f7f7") : ui::Color::whiteColor());
    view()->addSubview(headerView_);
    headerView_->addSubview(subjectScrollView());
    subjectScrollView()->setDataSource(subjectListDataSource());
    // The strip spans 10 to width - 10, so the two edge pictures, added after it, cover 10 points
    // of it at either end.
    auto left = ui::ImageView::create(ui::Rect(0, 0, 20, kOfflineTabHeight));
    left->setImage(BaseHelper::themeImageWithImageName("myCourseDownloadListVC_SubjectIcon_left"));
    headerView_->addSubview(left);
    auto right = ui::ImageView::create(ui::Rect(widthForView() - 20, 0, 20, kOfflineTabHeight));
    right->setImage(BaseHelper::themeImageWithImageName("myCourseDownloadListVC_SubjectIcon_right"));
    headerView_->addSubview(right);
    view()->addSubview(collectionChildVCView());
    addChildViewControllers();
}

void MyCourseDownloadListContainerViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ThemeColorHelper::theNavigationBarColor());
    setTitle(kTitle);
    if (isPadDevice())
        navItemIsLeftAndNavTextAndViewBlockAndAction(true, "", [](ui::Button& b) { b.setHidden(true); }, [] {});
    // Provisional: handleUIIfNotData replaces this item with a hidden one when there are fewer
    // than two titles.
    setEditItem();
    handleUIIfNotData();
}

// A tablet rebuilds the lists on each appearance, which also returns to the first tab. A phone
// keeps its lists until removeAllObjects asks for a reload.
void MyCourseDownloadListContainerViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (isPadDevice()) reloadData();
}

void MyCourseDownloadListContainerViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    finishedEdit();
}

void MyCourseDownloadListContainerViewController::viewDidLayoutSubviews() {
    BaseViewController::viewDidLayoutSubviews();
    // The empty state's one list covers the whole area, whatever the bar left of it.
    if (subjectScrollView()->dataSource().size() <= 1) collectionChildVCView()->setFrame(view()->bounds());
}

// The order is fixed: drop the cached names, give the strip the fresh ones, build lists to match,
// then adapt the layout to their number.
void MyCourseDownloadListContainerViewController::reloadData() {
    subjectListDataSource_.clear();
    subjectsRead_ = false;
    subjectScrollView()->setDataSource(subjectListDataSource());
    addChildViewControllers();
    handleUIIfNotData();
}

void MyCourseDownloadListContainerViewController::addChildViewControllers() {
    // Loops over a copy, because removing a child changes the controller's own list.
    for (const auto& child : std::vector<std::shared_ptr<ui::ViewController>>(childViewControllers())) {
        child->willMoveToParentViewController(nullptr);
        // Asking an unloaded child for its view would load it just to remove it.
        if (child->isViewLoaded()) child->view()->removeFromSuperview();
        child->removeFromParentViewController();
    }
    std::vector<std::shared_ptr<ui::ViewController>> pages;
    const auto& titles = subjectScrollView()->dataSource();
    // The count comes from the strip and the names from subjectListDataSource(), so the strip must
    // have been given that same list beforehand.
    for (std::size_t i = 0; i < titles.size(); ++i) {
        auto list = MyCourseDownloadListViewController::create();
        list->setSubjectName(subjectListDataSource()[i]);
        list->setDelegate(std::static_pointer_cast<MyCourseDownloadListVCDelegate>(
            sharedAs<MyCourseDownloadListContainerViewController>()));
        addChildViewController(list);
        list->didMoveToParentViewController(this);
        pages.push_back(list);
    }
    collectionChildVCView()->setDataSource(pages);
    // Strip, pager and currentSelectedVC_ are all put on the first page together. With no pages
    // the selected list becomes null, which the edit methods check for.
    collectionChildVCView()->setSelectedIndex(0);
    subjectScrollView()->setSelectedIndex(0);
    currentSelectedVC_ = pages.empty() ? nullptr : std::static_pointer_cast<MyCourseDownloadListViewController>(pages[0]);
}

void MyCourseDownloadListContainerViewController::setEditItem() {
    // The navigation item keeps the action, so a strong capture could keep this screen alive
    // through its own button.
    std::weak_ptr<MyCourseDownloadListContainerViewController> weak =
        sharedAs<MyCourseDownloadListContainerViewController>();
    navItemIsLeftAndNavTextAndViewBlockAndAction(
        false, "编辑",
        [](ui::Button& b) { b.setTitleColorForState(ui::Color::fromHex("666666"), ui::ControlStateNormal); },
        [weak] {
            if (auto self = weak.lock()) self->setTableEdit();
        });
}

// Tabs need at least two titles; a single title is laid out like none, with the pager over the
// whole view and scrolling off in the selected list. Must follow addChildViewControllers, which
// chooses that list.
void MyCourseDownloadListContainerViewController::handleUIIfNotData() {
    const bool tabs = subjectScrollView()->dataSource().size() > 1;
    auto table = currentSelectedVC_ ? currentSelectedVC_->mainTableView() : nullptr;
    if (tabs) {
        setEditItem();
        collectionChildVCView()->setFrame(
            ui::Rect(0, kOfflineTabHeight, widthForView(), visibleHeight() - kOfflineTabHeight));
    } else {
        // Nothing kept: edit mode cannot be entered and the one list covers the tabs too.
        navItemIsLeftAndNavTextAndViewBlockAndAction(false, "", [](ui::Button& b) { b.setHidden(true); }, [] {});
        collectionChildVCView()->setFrame(view()->bounds());
    }
    if (table) table->setScrollEnabled(tabs);
}

bool MyCourseDownloadListContainerViewController::currentListIsEditing() {
    return currentSelectedVC_ && currentSelectedVC_->mainTableView()->isEditing();
}

void MyCourseDownloadListContainerViewController::animateListHeight(ui::Float height) {
    // The animation block holds this list itself, so a change of selection cannot redirect it to
    // another.
    auto list = currentSelectedVC_;
    if (!list) return;
    ui::View::animateWithDurationAnimations(0.25, [list, height] {
        auto table = list->mainTableView();
        ui::Rect frame = table->frame();
        frame.size.height = height;
        table->setFrame(frame);
    });
}

void MyCourseDownloadListContainerViewController::setTableEdit() {
    if (!currentSelectedVC_) return;
    currentSelectedVC_->setTableEdit();
    std::weak_ptr<MyCourseDownloadListContainerViewController> weak =
        sharedAs<MyCourseDownloadListContainerViewController>();
    navItemIsLeftAndNavTextAndViewBlockAndAction(
        false, "完成",
        [](ui::Button& b) { b.setTitleColorForState(ThemeColorHelper::currentThemeColor(), ui::ControlStateNormal); },
        [weak] {
            if (auto self = weak.lock()) self->finishedEdit();
        });
    // With a visible height of 603 the list shrinks to 523; finishedEdit brings it back to 563.
    animateListHeight(visibleHeight() - kOfflineTabHeight - kOfflineEditBarHeight);
}

// Also called when nothing is being edited, as on leaving the screen; it then sets the same button
// and height again.
void MyCourseDownloadListContainerViewController::finishedEdit() {
    if (!currentSelectedVC_) return;
    currentSelectedVC_->finishedEdit();
    setEditItem();
    animateListHeight(visibleHeight() - kOfflineTabHeight);
}

void MyCourseDownloadListContainerViewController::removeAllObjects(MyCourseDownloadListViewController&) {
    // Editing has to end first, while currentSelectedVC_ is still the old list; the reload
    // replaces it.
    finishedEdit();
    reloadData();
}

void MyCourseDownloadListContainerViewController::scrollViewMenuViewDidSelectItemAtIndex(RVScrollViewMenuView&,
                                                                                       long index) {
    // Must precede the change of selection, or the list left behind would stay in edit mode.
    if (currentListIsEditing()) finishedEdit();
    collectionChildVCView()->setSelectedIndex(index);
    const auto& children = childViewControllers();
    if (index >= 0 && index < static_cast<long>(children.size()))
        currentSelectedVC_ = std::static_pointer_cast<MyCourseDownloadListViewController>(children[index]);
}

void MyCourseDownloadListContainerViewController::scrollViewWillBeginDragging(ui::ScrollView&) {
    if (currentListIsEditing()) finishedEdit();
}

// Blends the tab titles during a swipe. At width 375 and offset 525, r is 1.4: moving right passes
// title 2 with scale 0.4, moving left passes title 1 with scale 0.6.
void MyCourseDownloadListContainerViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    const ui::Float x = scrollView.contentOffset().x;
    const ui::Float width = collectionChildVCView()->frame().size.width;
    if (width <= 0) return;
    const double r = std::fabs(x / width);
    const double whole = std::floor(r);
    const long titles = static_cast<long>(subjectScrollView()->dataSource().size());
    // Leaves out the bounce past either end, so the index stays within the titles. Three titles at
    // width 375 allow offsets between 0 and 750, both excluded; with one title or none nothing
    // qualifies.
    const bool inside = x > 0 && x < static_cast<ui::Float>(titles - 1) * width;
    if (x < oldOffsetX_) {
        if (inside) subjectScrollView()->setNextTitleStateWithIndexAndScaleIsLeft(static_cast<long>(whole), 1 - (r - whole), true);
    } else if (x > oldOffsetX_) {
        if (inside) subjectScrollView()->setNextTitleStateWithIndexAndScaleIsLeft(static_cast<long>(r + 1), r - whole, false);
    }
    // Recorded even outside that range, so the next call still compares against the latest
    // position and gets the direction right.
    oldOffsetX_ = x;
}

void MyCourseDownloadListContainerViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    const ui::Float width = collectionChildVCView()->frame().size.width;
    if (width <= 0) return;
    // At rest the offset is a multiple of the width: 750 / 375 gives page 2.
    const long index = static_cast<long>(std::fabs(scrollView.contentOffset().x / width));
    subjectScrollView()->setSelectedIndex(index);
    subjectScrollView()->setScrollViewOffsetX(index);
    const auto& children = childViewControllers();
    // The children were added in title order, so the page number finds the matching list; an index
    // beyond them leaves the selection unchanged.
    if (index >= 0 && index < static_cast<long>(children.size()))
        currentSelectedVC_ = std::static_pointer_cast<MyCourseDownloadListViewController>(children[index]);
}

}  // namespace kvr
