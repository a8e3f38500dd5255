/*
 * Runs a school search screen whose one table shows either provinces or found schools, as
 * isBeingSearched_ decides. viewDidLoad builds the bar and table, then starts the locating and the
 * province request. Submitting a name loads page 1, and pulling up the footer sends the same
 * request again for the page that searchParams_ then holds. Server answers come back through weak
 * references, and search answers must also match searchRound_ before they touch the lists.
 * Subclasses supply the look, the table and what happens to a chosen row.
 */
#include "TAVLoginPhone/SchoolSearchViewController.h"

#include <any>
#include <cstdio>
#include <cstdlib>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Overlays/SystemAlertView.h"
#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Model/ProvinceModel.h"
#include "BaseDatas/Model/SchoolModel.h"
#include "BaseDatas/Model/SchoolResultModel.h"
#include "BaseDatas/Model/SearchParams.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/TextInput/TextEntrySupport.h"
#include "TAVLoginPhone/LoginFormSupport.h"

namespace kvr {

namespace {

const ui::Color kSchoolSearchTipsColour = ui::Color::rgb255(117, 118, 119);

ui::Float schoolSearchScreenHeight() { return ui::Screen::mainScreen().bounds().size.height; }

}  // namespace

// Builds the parameters once, and the grade id is read only at that moment. setCurrentGradeId must
// therefore run before the first call, because a later change does not reach parameters that
// already exist.
const std::shared_ptr<SearchParams>& SchoolSearchViewController::searchParams() {
    if (!searchParams_) {
        searchParams_ = SearchParams::create();
        searchParams_->setPageNo(1);
        searchParams_->setPageSize(20);
        searchParams_->setGradeId(currentGradeId_);
    }
    return searchParams_;
}

const std::shared_ptr<ui::View>& SchoolSearchViewController::topSearchBarView() {
    if (!topSearchBarView_) {
        topSearchBarView_ = ui::View::create({0, 0, LoginFormSupport::stackWidth(*this), 64});
        topSearchBarView_->setBackgroundColor(look().topBarColour);
    }
    return topSearchBarView_;
}

const std::shared_ptr<ui::SearchBar>& SchoolSearchViewController::mainSearchBar() {
    if (!mainSearchBar_) {
        // With a stack width of 375 and the default gap of 60, the bar is 315 wide, which is
        // exactly where the cancel button starts. Its 20 offset plus 44 height fills the 64 high
        // top view.
        mainSearchBar_ = ui::SearchBar::create({0, 20, LoginFormSupport::stackWidth(*this) - look().searchBarRightGap, 44});
        mainSearchBar_->setPlaceholder("搜索");
        // The bar takes the top bar's colour; no built-in cancel button.
        mainSearchBar_->setBackgroundColor(look().topBarColour);
        mainSearchBar_->setShowsCancelButton(false);
        mainSearchBar_->searchTextField()->setClearButtonMode(ui::TextFieldViewMode::Always);
        mainSearchBar_->setDelegate(sharedAs<SchoolSearchViewController>());
    }
    return mainSearchBar_;
}

const std::shared_ptr<ui::Button>& SchoolSearchViewController::cancelSearchButton() {
    if (!cancelSearchButton_) {
        // On a width of 375 the button spans 315 to 365, leaving 10 free at the right edge.
        cancelSearchButton_ = ui::Button::create({LoginFormSupport::stackWidth(*this) - 60, 20, 50, 44});
        cancelSearchButton_->setTitleForState("取消", ui::ControlStateNormal);
        cancelSearchButton_->setTitleColorForState(ui::Color::rgb255(132, 164, 76), ui::ControlStateNormal);
        cancelSearchButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(20));
        if (look().clearCancelBackground) cancelSearchButton_->setBackgroundColor(ui::Color::clear());
        // The screen owns the button and the button owns this action, so a strong reference here
        // would keep both alive for good.
        std::weak_ptr<SchoolSearchViewController> weak = sharedAs<SchoolSearchViewController>();
        cancelSearchButton_->addTargetActionForControlEvents(
            this,
            [weak](ui::Control&) {
                if (auto self = weak.lock()) self->cancelSearchButtonAction();
            },
            ui::ControlEventTouchUpInside);
    }
    return cancelSearchButton_;
}

const std::shared_ptr<ui::View>& SchoolSearchViewController::searchHeaderView() {
    if (!searchHeaderView_) {
        // The header follows the real view once it is loaded; before that the stack width stands
        // in for it.
        const ui::Float width = isViewLoaded() ? view()->bounds().size.width : LoginFormSupport::stackWidth(*this);
        searchHeaderView_ = ui::View::create({0, 0, width, look().headerHeight});
        searchHeaderView_->setBackgroundColor(ui::Color::clear());
        searchHeaderView_->addSubview(notSearchDataTipsInfoLabel());
    }
    return searchHeaderView_;
}

// One label serves two messages: the located city and the "no match" hint. Whichever is written
// last is what the header shows.
const std::shared_ptr<ui::Label>& SchoolSearchViewController::notSearchDataTipsInfoLabel() {
    if (!notSearchDataTipsInfoLabel_) {
        notSearchDataTipsInfoLabel_ =
            ui::Label::create({10, 10, LoginFormSupport::stackWidth(*this) - 20, look().tipsHeight});
        notSearchDataTipsInfoLabel_->setFont(ui::Font::systemFontOfSize(look().tipsFontSize));
        notSearchDataTipsInfoLabel_->setTextColor(ui::Color::rgb255(149, 150, 151));
        notSearchDataTipsInfoLabel_->setNumberOfLines(look().tipsLines);
        // In this look the header is on the table from the start, so the label stays hidden until
        // a city has been found.
        if (look().tipsHiddenUntilLocated) {
            notSearchDataTipsInfoLabel_->setHidden(true);
            notSearchDataTipsInfoLabel_->setText("搜索无结果");
        }
    }
    return notSearchDataTipsInfoLabel_;
}

void SchoolSearchViewController::viewDidLoad() {
    BaseTableViewLogicViewController::viewDidLoad();
    // Both lists start empty in province mode, so the table has no rows until the provinces
    // arrive.
    dataSources_.clear();
    searchResultDataSources_.clear();
    view()->setBackgroundColor(look().viewBackground);
    isBeingSearched_ = false;

    view()->addSubview(topSearchBarView());
    topSearchBarView()->addSubview(mainSearchBar());
    topSearchBarView()->addSubview(cancelSearchButton());

    const ui::Float top = topSearchBarView()->frame().maxY();
    // The top bar is 64 high, so the table starts at 64 and takes the rest of the screen.
    // keyboardEvent uses the same 64 and must change along with it.
    auto table = makeSearchTable({0, top, LoginFormSupport::stackWidth(*this), schoolSearchScreenHeight() - 64});
    table->setDataSource(sharedAs<SchoolSearchViewController>());
    table->setDelegate(sharedAs<SchoolSearchViewController>());
    setTableView(table);
    BaseHelper::setExtraCellLineHidden(table);
    if (look().tipsHiddenUntilLocated) table->setTableHeaderView(searchHeaderView());
    view()->addSubview(table);

    // The footer must not hold its own screen.
    std::weak_ptr<SchoolSearchViewController> weak = sharedAs<SchoolSearchViewController>();
    auto installFooter = [this, weak] {
        initUpPullRefreshWithBlock([weak] {
            if (auto self = weak.lock()) self->requestTargetSchoolWithName();
        });
    };
    // The footer goes in exactly once, either before or after the two loading calls. Both look()
    // tests must stay opposites, or it would be installed twice or not at all.
    if (look().footerBeforeLoading) installFooter();
    getLocattion();
    requestAllProvinceWithAreaCode();
    if (!look().footerBeforeLoading) installFooter();
}

void SchoolSearchViewController::viewWillAppear(bool animated) {
    BaseTableViewLogicViewController::viewWillAppear(animated);
    if (auto nav = navigationController()) nav->setNavigationBarHiddenAnimated(true, true);
    // Paired with clearKeyboard in viewWillDisappear, so the table follows the keyboard only while
    // this screen is showing.
    registerKeyboard();
}

void SchoolSearchViewController::viewWillDisappear(bool animated) {
    BaseTableViewLogicViewController::viewWillDisappear(animated);
    if (auto nav = navigationController()) nav->setNavigationBarHiddenAnimated(false, true);
    clearKeyboard();
}

// Fills dataSources_ and reloads the table. The spinner switch is read once and captured, so
// showing and hiding it follow the same decision even if look() would answer differently later.
void SchoolSearchViewController::requestAllProvinceWithAreaCode() {
    const bool spinner = look().spinnerOnProvinces;
    if (spinner) BaseHelper::showProgressLoadingInView(view());
    std::weak_ptr<SchoolSearchViewController> weak = sharedAs<SchoolSearchViewController>();
    // One twin keeps the screen until the answer has run; the other lets it go.
    std::shared_ptr<SchoolSearchViewController> hold;
    // Both callbacks capture hold, so when it is set the screen lives as long as they do and
    // weak.lock() succeeds. When it is null, a closed screen simply ignores the answer.
    if (look().holdsScreenForProvinces) hold = sharedAs<SchoolSearchViewController>();
    CommonalityModuleData::sharedCommonalityModuleData()->requestAllProvinceStartSuccessFailure(
        [] {},
        [weak, hold, spinner](const std::vector<std::shared_ptr<ProvinceModel>>& provinces) {
            auto self = weak.lock();
            if (!self) return;
            if (spinner) BaseHelper::hideProgressHudInView(self->view());
            // An empty answer leaves the earlier list in place instead of wiping it.
            if (!provinces.empty()) self->dataSources_ = provinces;
            // A pull-up on the province list sends no search.
            if (!provinces.empty() || !spinner) self->noticeNoMoreData();
            self->tableView()->reloadData();
        },
        [weak, hold, spinner](const std::string&) {
            if (auto self = weak.lock(); self && spinner) BaseHelper::hideProgressHudInView(self->view());
        });
}

// Typing does not search by itself; it only switches the mode. The first character empties the
// table until the search button is pressed, and clearing the text brings the provinces back from
// dataSources_ without a new request.
void SchoolSearchViewController::searchBarTextDidChange(ui::SearchBar&, const std::string& searchText) {
    // A search in flight is dropped, its spinner with it.
    ++searchRound_;
    // The dropped answer returns before its own clean-up, so the spinner and the footer have to be
    // stopped here.
    BaseHelper::hideProgressHudInView(view());
    footerEndRefreshing();
    if (look().clearsTipsOnTyping) notSearchDataTipsInfoLabel()->setText("");
    isBeingSearched_ = !searchText.empty();
    // Old results are left in memory when the text is emptied, but they stay unseen because the
    // row lookups check the mode first.
    if (isBeingSearched_) searchResultDataSources_.clear();
    tableView()->reloadData();
    if (!isBeingSearched_) {
        // The province list has no further pages, so the footer is stopped to keep a pull-up from
        // sending a school search.
        noticeNoMoreData();
        if (look().clearsTipsOnTyping) tableView()->setTableHeaderView(nullptr);
    }
    searchParams()->setPageNo(1);
}

// Starts a fresh search. The round, name and page must be set before the request, which reads all
// three; a page left at 3 from an earlier search would skip the first results.
void SchoolSearchViewController::searchBarSearchButtonClicked(ui::SearchBar& searchBar) {
    if (look().endsEditingOnSearch) {
        view()->endEditing(true);
    } else {
        searchBar.resignFirstResponder();
    }
    ++searchRound_;
    isBeingSearched_ = true;
    searchResultDataSources_.clear();
    tableView()->reloadData();
    searchParams()->setSchoolName(searchBar.text());
    searchParams()->setPageNo(1);
    requestTargetSchoolWithName();
}

// Loads the page that searchParams_ points to, both for a new search and for the footer's pull-up.
// A pull-up does not change searchRound_, so later pages belong to the same round as page 1 and
// are accepted until the user types or searches again.
void SchoolSearchViewController::requestTargetSchoolWithName() {
    const std::string searched = searchParams()->schoolName().value_or("");
    LogService::reportWithIdKeywordText(5000005, "查询学校", searched);
    // Page and name are captured by value because searchParams_ may have moved on by the time the
    // answer arrives.
    const std::int64_t page = searchParams()->pageNo();
    if (page == 1) BaseHelper::showProgressLoadingInView(view());
    std::weak_ptr<SchoolSearchViewController> weak = sharedAs<SchoolSearchViewController>();
    CommonalityModuleData::sharedCommonalityModuleData()->requestSchoolWithNameStartSuccessFailure(
        searchParams(), [] {},
        [weak, page, searched, round = searchRound_](const std::shared_ptr<SchoolResultModel>& result) {
            auto self = weak.lock();
            // This test comes before any clean-up: a stale answer must not hide the spinner or end
            // the footer of a newer search.
            if (!self || !result || round != self->searchRound_) return;
            const auto& schools = result->schoolList();
            if (page == 1) {
                BaseHelper::hideProgressHudInView(self->view());
                if (!schools.empty()) {
                    // Page 1 replaces the list, while later pages are appended below. If page 1
                    // brings 20 schools, the first school of page 2 becomes row 20.
                    self->searchResultDataSources_ = schools;
                    self->tableView()->setTableHeaderView(nullptr);
                } else {
                    self->searchResultDataSources_.clear();
                    self->notSearchDataTipsInfoLabel()->setAttributedText(
                        ui::AttributedString(self->getTipsInfoWithSearchedCharacters(searched)));
                    // The hint goes into the table header, since an empty result has no rows to
                    // show it in. A later page 1 with schools removes it again.
                    self->tableView()->setTableHeaderView(self->searchHeaderView());
                }
            } else {
                self->footerEndRefreshing();
                self->searchResultDataSources_.insert(self->searchResultDataSources_.end(), schools.begin(),
                                                      schools.end());
            }
            if (result->isLast()) {
                self->noticeNoMoreData();
            } else {
                self->resetNoMoreData();
                // The page moves on only after a good answer that is not the last one: after page
                // 1 it becomes 2, which the next pull-up asks for. A failure leaves it alone, so
                // the next pull-up asks for the same page again.
                self->searchParams()->setPageNo(self->searchParams()->pageNo() + 1);
            }
            self->tableView()->reloadData();
        },
        [weak, round = searchRound_](const std::string& error) {
            auto self = weak.lock();
            if (!self || round != self->searchRound_) return;
            if (self->look().printsSearchFailure)
                std::fprintf(stderr, "%s[行号:%d] error==%s\n", __func__, __LINE__, error.c_str());
            BaseHelper::hideProgressHudInView(self->view());
            self->footerEndRefreshing();
        });
}

ui::MutableAttributedString SchoolSearchViewController::getTipsInfoWithSearchedCharacters(
    const std::string& searched) {
    const std::string text = "未找到“" + searched + "”相关学校，请尝试输入其他关键词搜索或简单定位学校所在地区";
    // The same font is passed for the searched name and for the rest, so only the colour sets them
    // apart.
    const auto& font = notSearchDataTipsInfoLabel()->font();
    return BaseHelper::setSourceStringTargetStringForFontColorCustomFontCustomColor(
        text, searched, font, ui::Color::rgb255(218, 117, 51), font, kSchoolSearchTipsColour);
}

// Without location services the screen shows an alert and goes on with no location manager, so
// locationManager_ can be null.
void SchoolSearchViewController::getLocattion() {
    if (!pf::Permissions::locationServicesEnabled()) {
        SystemAlertView::create("提示", "定位不成功 ,请确认开启定位", "确定")->show();
        return;
    }
    locationManager_ = SchoolLocationManager::create();
    locationManager_->setDelegate(sharedAs<SchoolSearchViewController>());
    locationManager_->setDistanceFilter(10);
    // atoi reads just the leading number: "8.1" gives 8 and asks for permission, "7.1" gives 7 and
    // does not.
    if (std::atoi(pf::Device::systemVersion().c_str()) > 7) locationManager_->requestWhenInUseAuthorization();
    locationManager_->startUpdatingLocation();
}

// Takes the first place as the city and then stops the updates, so one good result is enough. An
// empty update returns early and leaves them running, so a later one can still succeed.
void SchoolSearchViewController::locationManagerDidUpdateLocations(const std::vector<LocatedPlace>& places) {
    if (places.empty()) {
        std::fprintf(stderr, "%s[行号:%d] No results were returned.\n", __func__, __LINE__);
        return;
    }
    const auto& place = places.front();
    // Where the locality is empty, the administrative area is shown in its place.
    cityName_ = place.locality.empty() ? place.administrativeArea : place.locality;
    std::fprintf(stderr, "%s[行号:%d] 定位完成:%s\n", __func__, __LINE__, cityName_.c_str());
    if (look().tipsHiddenUntilLocated) notSearchDataTipsInfoLabel()->setHidden(false);
    notSearchDataTipsInfoLabel()->setText("当前定位城市：" + cityName_);
    if (locationManager_) locationManager_->stopUpdatingLocation();
}

void SchoolSearchViewController::registerKeyboard() {
    std::weak_ptr<SchoolSearchViewController> weak = sharedAs<SchoolSearchViewController>();
    auto& center = pf::NotificationCenter::defaultCenter();
    for (const char* name : {ui::KeyboardWillShowNotification, ui::KeyboardWillHideNotification})
        center.addObserver(this, name, [weak](const pf::Notification& n) {
            if (auto self = weak.lock()) self->keyboardEvent(n);
        });
}

void SchoolSearchViewController::clearKeyboard() {
    auto& center = pf::NotificationCenter::defaultCenter();
    center.removeObserver(this, ui::KeyboardWillShowNotification);
    center.removeObserver(this, ui::KeyboardWillHideNotification);
}

// Resizes the table so that its last rows stay above the keyboard. On a 667 high screen a 216 high
// keyboard leaves 667 - 216 - 64 = 387; when it hides, the height returns to 603.
void SchoolSearchViewController::keyboardEvent(const pf::Notification& notification) {
    double duration = 0.25;
    if (auto it = notification.userInfo.find(ui::KeyboardAnimationDurationUserInfoKey);
        it != notification.userInfo.end())
        if (const auto* d = std::any_cast<double>(&it->second)) duration = *d;
    const bool showing = notification.name == ui::KeyboardWillShowNotification;
    const ui::Float keyboard = showing ? keyboardEndFrame(notification).size.height : 0;
    auto table = tableView();
    const ui::Float width = LoginFormSupport::stackWidth(*this);
    // The block captures the table and the numbers, not the screen, so it does not depend on the
    // screen's lifetime.
    ui::View::animateWithDurationAnimations(duration, [table, keyboard, width] {
        table->setFrame({0, 64, width, schoolSearchScreenHeight() - keyboard - 64});
    });
}

long SchoolSearchViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    // Must choose the list by the same flag as the two row lookups below, or the count and the
    // rows would disagree.
    return static_cast<long>(isBeingSearched_ ? searchResultDataSources_.size() : dataSources_.size());
}

// Gives null outside search mode as well as for a row out of range. At most one of this and
// provinceAtRow answers for a given row, so callers can try one after the other.
std::shared_ptr<SchoolModel> SchoolSearchViewController::searchedSchoolAtRow(long row) const {
    if (!isBeingSearched_ || row < 0 || row >= static_cast<long>(searchResultDataSources_.size())) return nullptr;
    return searchResultDataSources_[static_cast<std::size_t>(row)];
}

std::shared_ptr<ProvinceModel> SchoolSearchViewController::provinceAtRow(long row) const {
    if (isBeingSearched_ || row < 0 || row >= static_cast<long>(dataSources_.size())) return nullptr;
    return dataSources_[static_cast<std::size_t>(row)];
}

void SchoolSearchViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                 const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPathAnimated(indexPath, true);
    if (isBeingSearched_) {
        auto school = searchedSchoolAtRow(indexPath.row);
        // The null test also covers a tap on a row whose list has been emptied in the meantime.
        if (!school) return;
        LogService::reportWithIdKeywordText(5000004, "搜索结果-选择学校", school->schoolName());
        schoolChosen(school);
        return;
    }
    auto province = provinceAtRow(indexPath.row);
    if (!province) return;
    LogService::reportWithIdKeywordText(5000002, "选择省份", province->provinceName());
    provinceChosen(province);
}

}  // namespace kvr
