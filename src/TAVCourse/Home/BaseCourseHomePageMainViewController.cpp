/*
 * Drives a course page that shows two lists in one table: section 0 holds recent lessons, revealed
 * in steps with a null entry as the "more" row, and section 1 holds packages, loaded page by page.
 * Each list has its own PullParams, whose page number carries over from a reply to the next
 * request, so a restart must first set it back to 1. Notifications and pull gestures lead to the
 * same few request methods, whose replies change the lists and then go through reloadMainTable.
 * For students an advert banner is loaded as well and serves as the table header while there are
 * ads.
 */
#include "TAVCourse/Home/BaseCourseHomePageMainViewController.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "Base/Refresh/RefreshDrive.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "BaseDatas/Helper/KeyValueService.h"
#include "BaseDatas/Helper/SignalLoginFront.h"
#include "BaseDatas/Helper/UserLevelHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/PullParams.h"
#include "KVRAdvBanner/View/AdBannersView.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/RefreshFooter.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TabBar.h"
#include "PublicUIClass/Panels/Guides/LeaderView.h"
#include "PublicUIClass/Lists/RVRefreshTableView.h"
#include "RVUtils/NSCategory/NSObjectRVPerformBlockAfterDelay.h"
#include "TAVCourse/Home/CourseHomeCellStyle.h"
#include "TAVCourse/Home/CourseTitleIntroductionCell.h"
#include "TAVDatas/Model/AdvertisementModel.h"
#include "TAVDatas/Model/CourseTAVModel.h"
#include "TAVDatas/Model/SketchTAVModel.h"
#include "TAVDatas/Module/TAVCommonModuleData.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"

namespace kvr {

namespace {

using CourseHomeCellStyle::hex;
using CourseHomeCellStyle::isPad;

constexpr const char* kCourseHomeMoreMarker = "moreData";
constexpr long kCourseHomeEmptyLabelTag = 1;
constexpr long kCourseHomeEmptyButtonTag = 2;

// A package row that opens a detail, else the bookable row.
bool courseHomeShowsPackageRow(const SketchTAVModel& sketch) {
    // Types 1 and 2 take the package row whatever their status. Type 0 takes it only with
    // appointment status 1, so type 0 with status 0 gets the bookable row, as does any other type.
    return sketch.sketchType() == 1 || sketch.sketchType() == 2 ||
           (sketch.sketchType() == 0 && sketch.appointmentStatus() == 1);
}

// "sketchId" and "changeStatusText" of the status notification, when both are texts.
bool courseHomeStatusChange(const std::any& object, std::string& sketchId, std::string& text) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so the two
    // payload shapes can be tried in turn. An object of neither shape, an empty one included, ends
    // in false with both outputs untouched.
    if (auto map = std::any_cast<std::map<std::string, std::string>>(&object)) {
        auto id = map->find("sketchId");
        auto status = map->find("changeStatusText");
        if (id == map->end() || status == map->end()) return false;
        sketchId = id->second;
        text = status->second;
        return true;
    }
    if (auto json = std::any_cast<nlohmann::json>(&object)) {
        if (!json->is_object()) return false;
        auto id = json->find("sketchId");
        auto status = json->find("changeStatusText");
        // The type checks must come before get<std::string>, which throws on a number or null.
        // Both fields are checked before either output is written, so a half-filled payload
        // changes nothing.
        if (id == json->end() || status == json->end() || !id->is_string() || !status->is_string()) return false;
        sketchId = id->get<std::string>();
        text = status->get<std::string>();
        return true;
    }
    return false;
}

}  // namespace

// Long-lived callbacks, such as those of the table, the banner and the notification centre,
// capture this instead of a shared pointer. They do not keep the page alive and do nothing once it
// is gone.
std::weak_ptr<BaseCourseHomePageMainViewController> BaseCourseHomePageMainViewController::weakPage() {
    return sharedAs<BaseCourseHomePageMainViewController>();
}

// --- Loading the view -------------------------------------------------------------------

void BaseCourseHomePageMainViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Must come before initViews, because mainTableView copies the view's background colour when
    // it is built.
    if (isPad()) view()->setBackgroundColor(ui::Color::whiteColor());
    moreBtnEnable_ = true;
    setupNavigationItem();
    addNotification();
    initViews();
    auto weak = weakPage();
    mainTableView()->initDownPullRefreshWithBlock([weak] {
        if (auto self = weak.lock()) self->initLoadServerData();
    });
    mainTableView()->initUpPullRefreshWithBlock([weak] {
        if (auto self = weak.lock()) self->requestAllSketchList();
    });
    // Locally stored packages go in first so that there are rows to show while the request runs.
    // The first page received clears the list, so these rows are replaced and not doubled.
    auto cached = TAVScheduleModuleData::loadSketchListFromDb();
    if (!cached.empty()) allSketchList_.insert(allSketchList_.end(), cached.begin(), cached.end());
    mainTableView()->reloadData();
    // Loading starts through the header, so it takes the same path as a user's pull. The pull-down
    // block has to be registered before this point.
    mainTableView()->headerBeginRefreshing();
    loadCommonNotice();
}

void BaseCourseHomePageMainViewController::setupNavigationItem() {
    navigationItem()->setTitle("我的课程");
    navItemIsLeftAndNavTextAndViewBlockAndAction(true, "", [](ui::Button& button) { button.setHidden(true); }, {});
    auto weak = weakPage();
    navItemTypeAndIsLeftAndViewBlockAndAction(
        18, false,
        [](ui::Button& button) {
            button.setImageForState(BaseHelper::themeImageWithImageName("icon_item_calendar"),
                                    ui::ControlStateNormal);
        },
        [weak] {
            if (auto self = weak.lock()) self->navigationToCalendarModule();
        });
}

void BaseCourseHomePageMainViewController::addNotification() {
    auto& center = pf::NotificationCenter::defaultCenter();
    // Each handler receives the page as a parameter, so the registrations below need no captures.
    // The observer keeps its own copy of react, since the one passed in ends with the call.
    auto weak = weakPage();
    auto on = [&](const std::string& name, std::function<void(BaseCourseHomePageMainViewController&,
                                                              const pf::Notification&)> react) {
        // Owned by the page: the base screen removes them when the page goes.
        center.addObserver(this, name, [weak, react](const pf::Notification& n) {
            if (auto self = weak.lock()) react(*self, n);
        });
    };
    on("cn.brelo.kvr.RnewalTokenSuc", [](auto& self, auto&) { self.tokenRefreshSuc(); });
    on("cn.brelo.kvr.ClickReceiveGTMesssage", [](auto& self, auto&) { self.refreshData(); });
    // A lesson's state changed (one ended, say): its row may no longer open a room.
    on("cn.brelo.kvr.ReceiveCourseStateChangeByGTMessage", [](auto& self, auto&) {
        self.refreshAllCourseData();
        self.refreshRecentCourseData();
    });
    on("cn.brelo.UserLevelChange", [](auto& self, auto&) { self.resetAdBanner(); });
    on("cn.brelo.reserveCourseSuccess", [](auto& self, auto&) { self.refreshData(); });
    on("cn.brelo.FinishCourse", [](auto& self, auto&) { self.initLoadServerData(); });
    on("UIApplicationWillEnterForegroundNotification", [](auto& self, auto&) { self.loadCommonNotice(); });
    on("kNotificationLoadCommonNoticeKey", [](auto& self, auto&) { self.loadCommonNoticeFlag(); });
    on("cn.brelo.kvr.ReceiveCourseStateChangeByRequest",
       [](auto& self, const pf::Notification& n) { self.refreshSketchStatus(n); });
}

void BaseCourseHomePageMainViewController::initViews() { view()->addSubview(mainTableView()); }

// Built on first use and then kept. The banner and the empty rows take their widths from this
// table's frame, so its width of 360 on a pad also sets theirs.
const std::shared_ptr<RVRefreshTableView>& BaseCourseHomePageMainViewController::mainTableView() {
    if (!mainTableView_) {
        // The application frame: the screen below the 20-point status bar.
        const ui::Rect app(0, 20, ui::Screen::mainScreen().bounds().width(),
                           ui::Screen::mainScreen().bounds().height() - 20);
        const ui::Float width = isPad() ? 360 : ui::Screen::mainScreen().bounds().width();
        // A phone 667 points high has an application frame of 647, which leaves 647 - 44 - 49 =
        // 554. A pad 768 high leaves 748 - 44 = 704. The max below keeps a very small screen from
        // giving a negative height.
        const ui::Float height = app.height() - 44 - (isPad() ? 0 : 49);
        mainTableView_ = RVRefreshTableView::create(ui::Rect(0, 0, width, std::max<ui::Float>(0, height)));
        mainTableView_->setBackgroundColor(isViewLoaded() ? view()->backgroundColor() : ui::Color::clear());
        mainTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        // Rows of automatic height count with this estimate until they are measured, so the
        // content height is provisional at first. placeNoMoreFooter has to allow for that.
        mainTableView_->setEstimatedRowHeight(100);
        BaseHelper::setExtraCellLineHidden(mainTableView_);
        auto self = sharedAs<BaseCourseHomePageMainViewController>();
        mainTableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
        mainTableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
        mainTableView_->registerClassForCellReuseIdentifier<RecentCourseCell>("RecentCourseCell");
        mainTableView_->registerClassForCellReuseIdentifier<RecenetCourseHaveMoreCell>("RecentCourseHaveMoreCell");
        mainTableView_->registerClassForCellReuseIdentifier<CourseTitleIntroductionCell>(
            "CourseTitleIntroductionCell");
        mainTableView_->registerCellFactoryForCellReuseIdentifier(
            [](const std::string& id) -> ui::TableViewCellPtr {
                return PreviewCourseCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, id);
            },
            "PreviewCourseCell");
    }
    return mainTableView_;
}

// One object serves all package requests, and each reply advances its page number. Replacing it
// would lose the position in the list.
const std::shared_ptr<PullParams>& BaseCourseHomePageMainViewController::allSketchListParam() {
    if (!allSketchListParam_) {
        allSketchListParam_ = PullParams::create();
        allSketchListParam_->setPageNo(1);
        allSketchListParam_->setPageSize(kSketchPageSize);
    }
    return allSketchListParam_;
}

// The page size set here is also the yardstick by which recentCourseListReceived tells a full page
// from the last one.
const std::shared_ptr<PullParams>& BaseCourseHomePageMainViewController::recentCourseParam() {
    if (!recentCourseParam_) {
        recentCourseParam_ = PullParams::create();
        recentCourseParam_->setPageNo(1);
        recentCourseParam_->setPageSize(kRecentPageSize);
    }
    return recentCourseParam_;
}

// --- Appearance ---------------------------------------------------------------------------

void BaseCourseHomePageMainViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Asked at each appearance, so that the flag can follow a change made while another page was
    // in front.
    requestUserIsAppointment();
    if (isLoadCommonNotice_) loadCommonNotice();
    showLeader();
}

// --- Refreshing ---------------------------------------------------------------------------

void BaseCourseHomePageMainViewController::initLoadServerData() {
    // Both page numbers go back to 1 before any request is sent, because the reply handlers take
    // page 1 as the sign to replace their list instead of extending it.
    allSketchListParam()->setPageNo(1);
    recentCourseParam()->setPageNo(1);
    if (VNTGlobal::sharedVNTGlobal()->getIsStudent()) loadAdBannersData();
    requestRecentCourseList();
    requestAllSketchList();
}

// Goes through the header, whose block reloads both lists and, for students, the banner.
// refreshAllCourseData and refreshRecentCourseData each restart a single list without the header.
void BaseCourseHomePageMainViewController::refreshData() {
    requestUserIsAppointment();
    mainTableView()->headerBeginRefreshing();
}

void BaseCourseHomePageMainViewController::refreshAllCourseData() {
    allSketchListParam()->setPageNo(1);
    requestAllSketchList();
}

void BaseCourseHomePageMainViewController::refreshRecentCourseData() {
    recentCourseParam()->setPageNo(1);
    requestRecentCourseList();
}

void BaseCourseHomePageMainViewController::tokenRefreshSuc() {
    requestUserIsAppointment();
    mainTableView()->headerBeginRefreshing();
    // Without a shared instance only the login is left out; the refresh above has already been
    // started.
    if (auto front = SignalLoginFront::shared())
        front->loginWithUserAndSuccessFailed(VNTGlobal::sharedVNTGlobal()->userModel(), nullptr, nullptr);
}

void BaseCourseHomePageMainViewController::requestUserIsAppointment() {
    // The reply holds the page until it has run.
    auto self = sharedAs<BaseCourseHomePageMainViewController>();
    TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestUserIsAppointmentStartSuccessFailure(
        nullptr,
        [self](const nlohmann::json& value) {
            // The reply may be a boolean, a number or a text: true, 1 and "1" set the flag, while
            // false, 0 and "0" clear it. A value of another kind, such as null, leaves the earlier
            // answer in place.
            if (value.is_boolean()) self->courseAppointmentStatusYes_ = value.get<bool>();
            else if (value.is_number()) self->courseAppointmentStatusYes_ = value.get<double>() != 0;
            else if (value.is_string()) self->courseAppointmentStatusYes_ = value.get<std::string>() == "1" ||
                                                                           value.get<std::string>() == "true";
        },
        nullptr);
}

// --- Recent lessons -------------------------------------------------------------------------

void BaseCourseHomePageMainViewController::applyRecentPage(std::vector<RecentRow>& rows,
                                                           std::vector<std::shared_ptr<CourseTAVModel>>& held,
                                                           const std::vector<std::shared_ptr<CourseTAVModel>>& received,
                                                           bool firstPage, bool fullPage) {
    // held collects the lessons received, and rows is what the table shows: a leading part of
    // held, with a null at the end when there is a "more" row. A first page starts both afresh. A
    // later page takes the marker off, so that new lessons follow directly on those shown.
    if (firstPage) {
        rows.clear();
        held.clear();
    } else if (!rows.empty() && !rows.back()) {
        rows.pop_back();
    }
    held.insert(held.end(), received.begin(), received.end());
    // With the marker gone, the number of rows is also the index of the first held lesson not yet
    // shown. The min keeps the iterators below within held.
    const std::size_t s = std::min(rows.size(), held.size());
    const std::size_t total = held.size();
    // Take a step of 5 as an illustration: a short first page of 12 lessons gives s = 0 and 0 + 5
    // < 12, so five rows and a marker appear. A full page gets a marker even when all its lessons
    // fit, because the server may have more.
    if (fullPage || s + kRecentStep < total) {
        const std::size_t end = std::min(total, s + kRecentStep);
        rows.insert(rows.end(), held.begin() + static_cast<long>(s), held.begin() + static_cast<long>(end));
        rows.push_back(nullptr);
    } else {
        rows.insert(rows.end(), held.begin() + static_cast<long>(s), held.end());
    }
}

// Decides what a tap on the "more" row does. True means that rows is unchanged, marker included,
// and the caller must fetch the next page; false means that rows has been extended from held. It
// works only on its arguments.
bool BaseCourseHomePageMainViewController::applyMoreTap(std::vector<RecentRow>& rows,
                                                        const std::vector<std::shared_ptr<CourseTAVModel>>& held,
                                                        bool serverHasMoreData) {
    const std::size_t withMarker = rows.size();
    const std::size_t total = held.size();
    // withMarker still counts the marker row. With an illustrative step of 5 and 6 rows, 10 held
    // lessons give 10 <= 11 and ask for a fetch, while 20 held lessons give 20 > 11 and five more
    // are shown from memory.
    if (serverHasMoreData && total <= withMarker + kRecentStep) return true;
    if (!rows.empty() && !rows.back()) rows.pop_back();
    const std::size_t s = std::min(rows.size(), total);
    // Once the server has no more, again with a step of 5: 12 held and 5 shown gives 12 > 10, so
    // lessons 5 to 9 and a new marker are added. The next tap finds 12 > 15 false and adds the
    // last two without a marker.
    if (serverHasMoreData || total > s + kRecentStep) {
        rows.insert(rows.end(), held.begin() + static_cast<long>(s),
                    held.begin() + static_cast<long>(std::min(total, s + kRecentStep)));
        rows.push_back(nullptr);
    } else {
        rows.insert(rows.end(), held.begin() + static_cast<long>(s), held.end());
    }
    return false;
}

// The callbacks hold the page until the request is over. moreBtnEnable_ is off from the start
// until the reply or the failure, so taps in between cannot ask for the same page twice. A failure
// leaves the page number alone, and the next tap can try again.
void BaseCourseHomePageMainViewController::requestRecentCourseList() {
    auto self = sharedAs<BaseCourseHomePageMainViewController>();
    auto params = recentCourseParam();
    TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestRecentCourseListParamsStartSuccessFailure(
        params, [self] { self->moreBtnEnable_ = false; },
        [self](const TAVScheduleModuleData::CourseList& lessons) { self->recentCourseListReceived(lessons); },
        [self](const std::string&) { self->moreBtnEnable_ = true; });
}

void BaseCourseHomePageMainViewController::recentCourseListReceived(
    const std::vector<std::shared_ptr<CourseTAVModel>>& lessons) {
    moreBtnEnable_ = true;
    auto params = recentCourseParam();
    // A page of exactly pageSize lessons is taken to mean that more may follow. If the total is an
    // exact multiple of it, one further request brings an empty page, which counts as short and
    // ends the fetching.
    const bool full = static_cast<std::int64_t>(lessons.size()) == params->pageSize();
    // The first-page test must read pageNo before it is advanced below. In the other order page 1
    // would pass for a later page and be added to the old rows.
    applyRecentPage(recentCourseList_, recentServerData_, lessons, params->pageNo() == 1, full);
    serverHasMoreData_ = full;
    if (full) params->setPageNo(params->pageNo() + 1);
    reloadMainTable();
}

// Held lessons are revealed at once with a reload. When a fetch is needed nothing is reloaded
// here, because recentCourseListReceived does that when the reply comes.
void BaseCourseHomePageMainViewController::cellMoreButtonClicked(RecenetCourseHaveMoreCell&) {
    if (!moreBtnEnable_) return;
    if (applyMoreTap(recentCourseList_, recentServerData_, serverHasMoreData_)) {
        requestRecentCourseList();
        return;
    }
    reloadMainTable();
}

// List replies and revealed rows both end here, so the footer check follows each of these reloads.
void BaseCourseHomePageMainViewController::reloadMainTable() {
    mainTableView()->reloadData();
    placeNoMoreFooter();
}

void BaseCourseHomePageMainViewController::placeNoMoreFooter() {
    // The footer's "no more" caption follows the content's end, which moves as rows are
    // reloaded and measured.
    if (!noMoreSketches_) return;
    auto table = mainTableView();
    auto footer = RefreshDrive::footer(*table);
    // The comparison makes it cheap to call this on each scroll step. With content 450 high, a
    // footer at 300 triggers the call, while one at 450 or lower down is left alone.
    if (footer && footer->frame().minY() < table->contentSize().height) table->noticeNoMoreData();
}

// Rows may get their measured height only as they scroll into view, so the content's end can move
// without a reload.
void BaseCourseHomePageMainViewController::scrollViewDidScroll(ui::ScrollView&) { placeNoMoreFooter(); }

// --- Packages ---------------------------------------------------------------------------------

void BaseCourseHomePageMainViewController::requestAllSketchList() {
    // Unlike the recent lessons request, this one does not keep the page alive; a reply that comes
    // too late is dropped.
    auto weak = weakPage();
    TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestAllSketchListWithParamStartSuccessFailure(
        allSketchListParam(), nullptr,
        [weak](const TAVScheduleModuleData::SketchList& sketches) {
            if (auto self = weak.lock()) self->allSketchListReceived(sketches);
        },
        [weak](const std::string&) {
            auto self = weak.lock();
            if (!self) return;
            // Either the header or the footer may have started the request, so both are ended. The
            // page number stays as it is, and the next pull-up asks for the same page again.
            self->mainTableView()->headerEndRefreshing();
            self->mainTableView()->footerEndRefreshing();
        });
}

void BaseCourseHomePageMainViewController::allSketchListReceived(
    const std::vector<std::shared_ptr<SketchTAVModel>>& sketches) {
    auto table = mainTableView();
    table->headerEndRefreshing();
    table->footerEndRefreshing();
    auto params = allSketchListParam();
    // Page 1 replaces everything, rows from the local store included. It also takes back an
    // earlier "no more" state, without which the footer would stay finished after a refresh.
    if (params->pageNo() == 1) {
        allSketchList_.clear();
        table->resetNoMoreData();
        noMoreSketches_ = false;
    }
    for (const auto& sketch : sketches)
        if (sketch) allSketchList_.push_back(sketch);
    // Moves on after each reply, a short one included, whereas the recent list moves on only after
    // a full page.
    params->setPageNo(params->pageNo() + 1);
    // The raw reply is counted, not the entries kept, so a null entry in a full page does not pass
    // for the end of the list.
    if (static_cast<std::int64_t>(sketches.size()) < kSketchPageSize) noMoreSketches_ = true;
    reloadMainTable();
}

// Changes one package in place instead of loading the list again. The search stops at the first
// match, and an unusable payload or an unknown id changes nothing.
void BaseCourseHomePageMainViewController::refreshSketchStatus(const pf::Notification& notification) {
    std::string sketchId, text;
    if (!courseHomeStatusChange(notification.object, sketchId, text)) return;
    for (std::size_t i = 0; i < allSketchList_.size(); ++i) {
        const auto& sketch = allSketchList_[i];
        if (!sketch || sketch->sketchId().value_or("") != sketchId) continue;
        sketch->setChangeStatusText(text);
        // Packages are section 1, and as long as the list is not empty a row number equals the
        // list index.
        const ui::IndexPath path{1, static_cast<long>(i)};
        mainTableView()->reloadRowsAtIndexPathsWithRowAnimation({path}, ui::TableViewRowAnimation::None);
        mainTableView()->selectRowAtIndexPathAnimatedScrollPosition(path, true, ui::TableViewScrollPosition::None);
        return;
    }
}

// --- Banner -------------------------------------------------------------------------------------

const std::shared_ptr<ui::View>& BaseCourseHomePageMainViewController::tableHeaderView() {
    if (!tableHeaderView_) {
        const ui::Float width = mainTableView()->frame().width();
        // On a phone the height is 100/640 of the screen width, so 320 points give 50. bannerView
        // works out the same height for itself, and the two expressions must stay equal for the
        // banner to fit the header.
        const ui::Float height = isPad() ? 80 : ui::Screen::mainScreen().bounds().width() * 100 / 640;
        tableHeaderView_ = ui::View::create(ui::Rect(0, 0, width, height));
        tableHeaderView_->addSubview(bannerView());
    }
    return tableHeaderView_;
}

const std::shared_ptr<AdBannersView>& BaseCourseHomePageMainViewController::bannerView() {
    if (!bannerView_) {
        const ui::Float m = isPad() ? 10 : 0;
        const ui::Float width = mainTableView()->frame().width();
        const ui::Float headerHeight = isPad() ? 80 : ui::Screen::mainScreen().bounds().width() * 100 / 640;
        // On a pad with a table 360 wide the frame is (10, 10, 340, 70): a margin of 10 at the top
        // and both sides, with the lower edge at the header's 80. On a phone the banner fills the
        // header. It starts without pictures, which loadAdBannersData supplies.
        bannerView_ = AdBannersView::initWithFrameAdListDurationTimeAllowClose(
            ui::Rect(m, m, width - 2 * m, headerHeight - m), {}, 5,
            UserLevelHelper::isCanDoWithFunctionName("LevelForCanCloseADBanner"));
        bannerView_->setDotViewStyle(0);
        auto weak = weakPage();
        bannerView_->setTapActionBlock([weak](std::int64_t index) {
            auto self = weak.lock();
            // The list is emptied on closing and at the start of each advert request, while the
            // old pictures can still be on screen. An index from the carousel may therefore lie
            // past its end.
            if (!self || index < 0 || static_cast<std::size_t>(index) >= self->adBannerList_.size()) return;
            self->navigationToADWebView(self->adBannerList_[static_cast<std::size_t>(index)]);
        });
        bannerView_->setCloseActionBlock([weak] {
            auto self = weak.lock();
            if (!self) return;
            TAVCommonModuleData::sharedTAVCommonModuleData()->closeTheAdverisementWithAdType(1);
            self->adBannerList_.clear();
            if (self->bannerView_) self->bannerView_->dismissAdBannerView();
            // The header is taken away only after 1 s, the length of the banner's fade. Removing
            // it at once would cut the fade short.
            NSObjectRVPerformBlockAfterDelay::performBlockAfterDelay(
                self, [weak] { if (auto page = weak.lock()) page->resetTableHeaderView(); }, 1);
        });
    }
    return bannerView_;
}

void BaseCourseHomePageMainViewController::loadAdBannersData() {
    adBannerList_.clear();
    auto weak = weakPage();
    TAVCommonModuleData::sharedTAVCommonModuleData()->requestAdvertisementWithStartSuccessFailure(
        1, [] {},
        [weak](const TAVCommonModuleData::AdList& ads) {
            auto self = weak.lock();
            if (!self) return;
            for (const auto& ad : ads) {
                // Null ads are dropped before the list goes to the banner, so positions in the
                // carousel and in adBannerList_ agree. An ad without a usable picture keeps its
                // place.
                if (!ad) continue;
                auto item = AdBannersDataModel::create();
                // Only a web picture is loaded; anything else shows none.
                item->setImageURL(CourseHomeCellStyle::webAddress(ad->imgUrl()));
                item->setRouteURL(ad->adUrl().value_or(""));
                item->setAdvertId(ad->adId().value_or(""));
                self->adBannerList_.push_back(item);
            }
            // No ads and a failed request end the same way, with the header removed, so no blank
            // strip stays above the rows.
            if (self->adBannerList_.empty()) {
                self->resetTableHeaderView();
                return;
            }
            // The first call to tableHeaderView() builds header and banner together. On later
            // loads the existing pair stays and only its pictures are replaced.
            self->mainTableView()->setTableHeaderView(self->tableHeaderView());
            self->bannerView()->reloadCollectionViewWithDataList(self->adBannerList_);
        },
        [weak](const std::string&) {
            if (auto self = weak.lock()) self->resetTableHeaderView();
        });
}

void BaseCourseHomePageMainViewController::resetAdBanner() {
    if (UserLevelHelper::isCanDoWithFunctionName("LevelForCanCloseADBanner") && bannerView_)
        bannerView_->updateCloseButtonStatus(true);
}

// The timer is stopped before the references are dropped. Both are cleared because the header
// holds the banner as a subview; the next load then builds a new pair and asks again whether
// closing is allowed.
void BaseCourseHomePageMainViewController::resetTableHeaderView() {
    mainTableView()->setTableHeaderView(nullptr);
    if (bannerView_) bannerView_->invalidateTimer();
    tableHeaderView_.reset();
    bannerView_.reset();
}

void BaseCourseHomePageMainViewController::reloadAdBannerView() {
    if (bannerView_) bannerView_->showAdBannerView();
}

// --- Guide --------------------------------------------------------------------------------------

BaseCourseHomePageMainViewController::LeaderChoice BaseCourseHomePageMainViewController::leaderChoice() {
    // A choice without a step is a valid result: a phone size that matches none of the cases below
    // adds none, and showLeader then passes on an empty step list.
    LeaderChoice choice;
    const bool student = VNTGlobal::sharedVNTGlobal()->getIsStudent();
    if (isPad()) {
        choice.key = student ? "kStudentHomeworkLeader" : "kTeacherHomeworkLeader";
        choice.hasStep = true;
        choice.imageName = student ? "leader/leader_icon_homework_student" : "leader/leader_icon_homework_teacher";
        // Homework lives under 个人中心, the last of the three tabs: the card stands over that
        // tab with its pointer's tip on the tab bar's top edge.
        const ui::Size screen = ui::Screen::mainScreen().bounds().size;
        choice.width = 228, choice.height = 88;
        // 5/6 of the width is the middle of the last third. On a screen 1024 wide that is about
        // 853.3, and half the card's 228 puts its left edge at about 739.3. The max keeps the card
        // from starting off screen.
        choice.left = std::max<double>(0, screen.width * 5 / 6 - choice.width / 2);
        choice.top = std::max<double>(0, screen.height - ui::kTabBarHeight - choice.height);
        return choice;
    }
    choice.key = "kStudentHomeworkLeader";
    const auto& screen = ui::Screen::mainScreen();
    // Taking the longer side makes the choice independent of the screen's orientation.
    const ui::Float longer = std::max(screen.bounds().width(), screen.bounds().height());
    const ui::Float native = screen.nativeScale(), scale = screen.scale();
    auto set = [&](double left, double top) {
        choice.hasStep = true;
        choice.imageName = "leader/leader_icon_homework_student";
        choice.left = left, choice.top = top, choice.width = 112, choice.height = 80;
    };
    // The size alone does not decide. A 667-point screen gives (248, 586) when nativeScale equals
    // scale, (276, 656) when it is smaller, and no step when it is larger.
    if (longer == 640) set(208, 400);
    else if (longer == 568 && native == scale) set(208, 486);
    else if ((longer == 667 && native == scale) || (longer == 568 && native > scale)) set(248, 586);
    else if (longer == 736 || (longer == 667 && native < scale)) set(276, 656);
    return choice;
}

void BaseCourseHomePageMainViewController::showLeader() {
    // viewWillAppear calls this at each appearance; the stored view limits it to one guide per
    // page object.
    if (leaderView_) return;
    const LeaderChoice choice = leaderChoice();
    std::vector<LeaderStep> steps;
    if (choice.hasStep)
        steps.push_back({LeaderItem{choice.imageName, choice.left, choice.top, choice.width, choice.height}});
    leaderView_ = LeaderView::initWithKeyAndDataSource(choice.key, steps);
    leaderView_->setShowCloseBtn(false);
    leaderView_->showAndCloseBlock(
        [](bool willShow) {
            if (!willShow) return;
            // Saved before the notification goes out, so an observer that reads the value at once
            // finds it set.
            KeyValueService::saveWithKeyBoolVal("homeworkRedPoint", true);
            pf::NotificationCenter::defaultCenter().postNotificationName(
                "cn.brelo.kvr.ReceiveHomewrokStateChangeByGTMessage", true);
        },
        [] {});
}

// --- Table ----------------------------------------------------------------------------------------

long BaseCourseHomePageMainViewController::numberOfSectionsInTableView(ui::TableView&) { return 2; }

// An empty list still counts one row, which carries the empty caption. The height and cell methods
// test for emptiness in the same way, and the three must stay in step.
long BaseCourseHomePageMainViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    const std::size_t count = section == 0 ? recentCourseList_.size() : allSketchList_.size();
    return count == 0 ? 1 : static_cast<long>(count);
}

std::optional<ui::Float> BaseCourseHomePageMainViewController::tableViewHeightForHeaderInSection(ui::TableView&,
                                                                                                 long) {
    return isPad() ? 50 : 45;
}

std::optional<ui::Float> BaseCourseHomePageMainViewController::tableViewHeightForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    const std::size_t list = indexPath.section == 0 ? recentCourseList_.size() : allSketchList_.size();
    // Leaves room for the taller of the empty rows: the caption runs from 10 to 35 and the booking
    // button from 35 to 65.
    if (list == 0) return 85;
    // A null entry is the "more" row and has a fixed height; lesson and package rows are measured
    // from their content.
    if (indexPath.section == 0 && static_cast<std::size_t>(indexPath.row) < recentCourseList_.size() &&
        !recentCourseList_[static_cast<std::size_t>(indexPath.row)])
        return RecenetCourseHaveMoreCell::kRowHeight;
    return ui::TableViewAutomaticDimension;
}

ui::TableViewCellPtr BaseCourseHomePageMainViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    ui::TableViewCellPtr cell;
    if (indexPath.section == 0) {
        if (recentCourseList_.empty()) {
            cell = cellAtRecentCourseListForNotCourse();
        } else if (row < recentCourseList_.size() && recentCourseList_[row]) {
            auto lessonCell = std::static_pointer_cast<RecentCourseCell>(
                tableView.dequeueReusableCellWithIdentifierForIndexPath("RecentCourseCell", indexPath));
            lessonCell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            lessonCell->setDelegate(sharedAs<BaseCourseHomePageMainViewController>());
            lessonCell->setModel(recentCourseList_[row]);
            const bool last = row + 1 == recentCourseList_.size();
            // In the rows A, B, null the lesson B is at row 1, and 1 + 2 == 3 with a null at the
            // back, so its line is hidden just as if it were last. A keeps its line on a pad;
            // phones show none.
            const bool beforeMarker = row + 2 == recentCourseList_.size() && !recentCourseList_.back();
            lessonCell->splitLineView()->setHidden(!isPad() || last || beforeMarker);
            cell = lessonCell;
        } else {
            auto moreCell = std::static_pointer_cast<RecenetCourseHaveMoreCell>(
                tableView.dequeueReusableCellWithIdentifierForIndexPath("RecentCourseHaveMoreCell", indexPath));
            moreCell->setDelegate(sharedAs<BaseCourseHomePageMainViewController>());
            cell = moreCell;
        }
    } else if (allSketchList_.empty() || row >= allSketchList_.size()) {
        // A row past the end also gets the empty cell, so the list is never indexed out of range
        // below.
        cell = cellAtAllSketchListForNotCourse();
    } else if (courseHomeShowsPackageRow(*allSketchList_[row])) {
        auto packageCell = std::static_pointer_cast<CourseTitleIntroductionCell>(
            tableView.dequeueReusableCellWithIdentifierForIndexPath("CourseTitleIntroductionCell", indexPath));
        packageCell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        packageCell->setModel(allSketchList_[row]);
        cell = packageCell;
    } else {
        auto previewCell = std::static_pointer_cast<PreviewCourseCell>(
            tableView.dequeueReusableCellWithIdentifierForIndexPath("PreviewCourseCell", indexPath));
        previewCell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        previewCell->setDelegate(sharedAs<BaseCourseHomePageMainViewController>());
        previewCell->setModel(allSketchList_[row]);
        cell = previewCell;
    }
    // Applied on each call, so reused cells take the page's current colour too.
    if (cell) cell->contentView()->setBackgroundColor(view()->backgroundColor());
    return cell;
}

// This identifier has no registered class, so the dequeue can come back empty and the cell is made
// here. Caption and button are chosen by role at that moment; a reused cell is returned as it was
// built.
ui::TableViewCellPtr BaseCourseHomePageMainViewController::cellAtRecentCourseListForNotCourse() {
    const std::string identifier = "cellAtRecentCourseListForNotCourse";
    auto cell = mainTableView()->dequeueReusableCellWithIdentifier(identifier);
    if (cell) return cell;
    cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, identifier);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const ui::Float width = mainTableView()->frame().width();
    auto label = ui::Label::create(ui::Rect(0, 10, width, 25));
    label->setFont(ui::Font::systemFontOfSize(13));
    label->setTextColor(hex(isPad() ? "cccccc" : "bbbbbb"));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTag(kCourseHomeEmptyLabelTag);
    cell->contentView()->addSubview(label);
    auto global = VNTGlobal::sharedVNTGlobal();
    // Teachers and assistants get the caption alone; returning here skips the booking button.
    if (global->getIsTeacher() || global->getIsAssiant()) {
        label->setText("您最近一周没有要上的课");
        return cell;
    }
    label->setText("你最近一周没有课哦...");
    // Centred right below the caption: in a table 360 wide the left edge is (360 - 90) / 2 = 135,
    // and the top is 35.
    auto button = ui::Button::create(ui::Rect((width - 90) / 2, label->frame().maxY(), 90, 30));
    button->layer()->setCornerRadius(5);
    button->layer()->setBorderColor(hex("f08300"));
    button->layer()->setBorderWidth(1);
    button->setTitleForState("预约课程", ui::ControlStateNormal);
    button->setTitleColorForState(hex("f08300"), ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(13));
    button->setImageForState(BaseHelper::themeImageWithImageName("home_btn_reserve_img"), ui::ControlStateNormal);
    // The picture sits right of the title.
    button->setTitleEdgeInsets(ui::EdgeInsets{0, -17, 0, 0});
    button->setImageEdgeInsets(ui::EdgeInsets{0, 0, 0, -113});
    button->setTag(kCourseHomeEmptyButtonTag);
    // The page keeps the table and so its cells and this button; a shared pointer in the handler
    // would close a cycle.
    auto weak = weakPage();
    button->addTargetActionForControlEvents(
        [weak](ui::Control& c) {
            if (auto self = weak.lock()) self->reserveBtnClicked(static_cast<ui::Button&>(c));
        },
        ui::ControlEventTouchUpInside);
    cell->contentView()->addSubview(button);
    return cell;
}

// The package section's counterpart, with one caption for all roles and no button. It too is built
// once and then reused unchanged.
ui::TableViewCellPtr BaseCourseHomePageMainViewController::cellAtAllSketchListForNotCourse() {
    const std::string identifier = "cellAtAllSketchListForNotCourse";
    auto cell = mainTableView()->dequeueReusableCellWithIdentifier(identifier);
    if (cell) return cell;
    cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, identifier);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto label = ui::Label::create(ui::Rect(0, 10, mainTableView()->frame().width(), 25));
    label->setFont(ui::Font::systemFontOfSize(13));
    label->setTextColor(hex(isPad() ? "cccccc" : "bbbbbb"));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTag(kCourseHomeEmptyLabelTag);
    label->setText("您目前还没有课程");
    cell->contentView()->addSubview(label);
    return cell;
}

}  // namespace kvr
