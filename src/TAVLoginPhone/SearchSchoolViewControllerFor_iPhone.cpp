#include "TAVLoginPhone/SearchSchoolViewControllerFor_iPhone.h"

#include <any>
#include <cstdio>
#include <cstdlib>

#include "Base/Helper/BaseHelper.h"
#include "Base/Helper/ThemeColorHelper.h"
#include "Base/View/SystemAlertView.h"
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
#include "Platform/UI/TableViewCell.h"
#include "PublicUIClass/PublicView/RVRefreshTableView.h"
#include "PublicUIClass/PublicView/TextEntrySupport.h"
#include "TAVLoginPhone/SelectedGradeOrAreaViewControllerFor_iPhone.h"

namespace kvr {

namespace {

constexpr const char* kSearchSchoolCellId = "SearchSchoolCell";
const ui::Color kSearchTipsColour = ui::Color::rgb255(117, 118, 119);

ui::Float searchScreenWidth() { return ui::Screen::mainScreen().bounds().size.width; }
ui::Float searchScreenHeight() { return ui::Screen::mainScreen().bounds().size.height; }

}  // namespace

const std::shared_ptr<SearchParams>& SearchSchoolViewControllerFor_iPhone::searchParams() {
    if (!searchParams_) {
        searchParams_ = SearchParams::create();
        searchParams_->setPageNo(1);
        searchParams_->setPageSize(20);
        searchParams_->setGradeId(currentGradeId_);
    }
    return searchParams_;
}

const std::shared_ptr<ui::View>& SearchSchoolViewControllerFor_iPhone::topSearchBarView() {
    if (!topSearchBarView_) {
        topSearchBarView_ = ui::View::create({0, 0, searchScreenWidth(), 64});
        topSearchBarView_->setBackgroundColor(ThemeColorHelper::theNavigationBarColor());
    }
    return topSearchBarView_;
}

const std::shared_ptr<ui::SearchBar>& SearchSchoolViewControllerFor_iPhone::mainSearchBar() {
    if (!mainSearchBar_) {
        mainSearchBar_ = ui::SearchBar::create({0, 20, searchScreenWidth() - 60, 44});
        mainSearchBar_->setPlaceholder("搜索");
        // The bar takes the top bar's colour; no built-in cancel button.
        mainSearchBar_->setBackgroundColor(ThemeColorHelper::theNavigationBarColor());
        mainSearchBar_->setShowsCancelButton(false);
        mainSearchBar_->searchTextField()->setClearButtonMode(ui::TextFieldViewMode::Always);
        mainSearchBar_->setDelegate(sharedAs<SearchSchoolViewControllerFor_iPhone>());
    }
    return mainSearchBar_;
}

const std::shared_ptr<ui::Button>& SearchSchoolViewControllerFor_iPhone::cancelSearchButton() {
    if (!cancelSearchButton_) {
        cancelSearchButton_ = ui::Button::create({searchScreenWidth() - 60, 20, 50, 44});
        cancelSearchButton_->setTitleForState("取消", ui::ControlStateNormal);
        cancelSearchButton_->setTitleColorForState(ui::Color::rgb255(132, 164, 76), ui::ControlStateNormal);
        cancelSearchButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(20));
        std::weak_ptr<SearchSchoolViewControllerFor_iPhone> weak = sharedAs<SearchSchoolViewControllerFor_iPhone>();
        cancelSearchButton_->addTargetActionForControlEvents(
            this,
            [weak](ui::Control&) {
                if (auto self = weak.lock()) self->cancelSearchButtonAction();
            },
            ui::ControlEventTouchUpInside);
    }
    return cancelSearchButton_;
}

const std::shared_ptr<ui::View>& SearchSchoolViewControllerFor_iPhone::searchHeaderView() {
    if (!searchHeaderView_) {
        searchHeaderView_ = ui::View::create({0, 0, searchScreenWidth(), 33});
        searchHeaderView_->setBackgroundColor(ui::Color::clear());
        searchHeaderView_->addSubview(notSearchDataTipsInfoLabel());
    }
    return searchHeaderView_;
}

const std::shared_ptr<ui::Label>& SearchSchoolViewControllerFor_iPhone::notSearchDataTipsInfoLabel() {
    if (!notSearchDataTipsInfoLabel_) {
        notSearchDataTipsInfoLabel_ = ui::Label::create({10, 10, searchScreenWidth() - 20, 33});
        notSearchDataTipsInfoLabel_->setFont(ui::Font::systemFontOfSize(12));
        notSearchDataTipsInfoLabel_->setTextColor(ui::Color::rgb255(149, 150, 151));
        notSearchDataTipsInfoLabel_->setNumberOfLines(2);
    }
    return notSearchDataTipsInfoLabel_;
}

void SearchSchoolViewControllerFor_iPhone::viewDidLoad() {
    BaseTableViewLogicViewController::viewDidLoad();
    std::fprintf(stderr, "gradeIdd = %s\n", currentGradeId_.c_str());
    dataSources_.clear();
    searchResultDataSources_.clear();
    view()->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    isBeingSearched_ = false;

    view()->addSubview(topSearchBarView());
    topSearchBarView()->addSubview(mainSearchBar());
    topSearchBarView()->addSubview(cancelSearchButton());

    const ui::Float top = topSearchBarView()->frame().maxY();
    auto table = RVRefreshTableView::create({0, top, searchScreenWidth(), searchScreenHeight() - 64});
    table->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    table->setSeparatorColor(ui::Color::fromHex("dcdcdc"));
    table->setDataSource(sharedAs<SearchSchoolViewControllerFor_iPhone>());
    table->setDelegate(sharedAs<SearchSchoolViewControllerFor_iPhone>());
    setTableView(table);
    BaseHelper::setExtraCellLineHidden(table);
    SchoolPickSupport::zeroSeparatorInsets(*table);
    view()->addSubview(table);

    getLocattion();
    requestAllProvinceWithAreaCode();
    // The footer must not hold its own screen.
    std::weak_ptr<SearchSchoolViewControllerFor_iPhone> weak = sharedAs<SearchSchoolViewControllerFor_iPhone>();
    initUpPullRefreshWithBlock([weak] {
        if (auto self = weak.lock()) self->requestTargetSchoolWithName();
    });
}

void SearchSchoolViewControllerFor_iPhone::viewDidLayoutSubviews() {
    BaseTableViewLogicViewController::viewDidLayoutSubviews();
    if (tableView()) SchoolPickSupport::zeroSeparatorInsets(*tableView());
}

void SearchSchoolViewControllerFor_iPhone::viewWillAppear(bool animated) {
    BaseTableViewLogicViewController::viewWillAppear(animated);
    if (auto nav = navigationController()) nav->setNavigationBarHiddenAnimated(true, true);
    registerKeyboard();
}

void SearchSchoolViewControllerFor_iPhone::viewWillDisappear(bool animated) {
    BaseTableViewLogicViewController::viewWillDisappear(animated);
    if (auto nav = navigationController()) nav->setNavigationBarHiddenAnimated(false, true);
    clearKeyboard();
}

void SearchSchoolViewControllerFor_iPhone::requestAllProvinceWithAreaCode() {
    BaseHelper::showProgressLoadingInView(view());
    std::weak_ptr<SearchSchoolViewControllerFor_iPhone> weak = sharedAs<SearchSchoolViewControllerFor_iPhone>();
    CommonalityModuleData::sharedCommonalityModuleData()->requestAllProvinceStartSuccessFailure(
        [] {},
        [weak](const std::vector<std::shared_ptr<ProvinceModel>>& provinces) {
            auto self = weak.lock();
            if (!self) return;
            BaseHelper::hideProgressHudInView(self->view());
            if (!provinces.empty()) {
                self->dataSources_ = provinces;
                // A pull-up on the province list sends no search.
                self->noticeNoMoreData();
            }
            self->tableView()->reloadData();
        },
        [weak](const std::string&) {
            if (auto self = weak.lock()) BaseHelper::hideProgressHudInView(self->view());
        });
}

void SearchSchoolViewControllerFor_iPhone::searchBarTextDidChange(ui::SearchBar&, const std::string& searchText) {
    // A search in flight is dropped, its spinner with it.
    ++searchRound_;
    BaseHelper::hideProgressHudInView(view());
    footerEndRefreshing();
    notSearchDataTipsInfoLabel()->setText("");
    if (!searchText.empty()) {
        isBeingSearched_ = true;
        searchResultDataSources_.clear();
        tableView()->reloadData();
    } else {
        isBeingSearched_ = false;
        tableView()->reloadData();
        noticeNoMoreData();
        tableView()->setTableHeaderView(nullptr);
    }
    searchParams()->setPageNo(1);
}

void SearchSchoolViewControllerFor_iPhone::searchBarSearchButtonClicked(ui::SearchBar& searchBar) {
    view()->endEditing(true);
    ++searchRound_;
    isBeingSearched_ = true;
    searchResultDataSources_.clear();
    tableView()->reloadData();
    searchParams()->setSchoolName(searchBar.text());
    searchParams()->setPageNo(1);
    requestTargetSchoolWithName();
}

void SearchSchoolViewControllerFor_iPhone::requestTargetSchoolWithName() {
    const std::string searched = searchParams()->schoolName().value_or("");
    LogService::reportWithIdKeywordText(5000005, "查询学校", searched);
    const std::int64_t page = searchParams()->pageNo();
    if (page == 1) BaseHelper::showProgressLoadingInView(view());
    std::weak_ptr<SearchSchoolViewControllerFor_iPhone> weak = sharedAs<SearchSchoolViewControllerFor_iPhone>();
    // The client drops the answer of a search that a newer one replaced.
    CommonalityModuleData::sharedCommonalityModuleData()->requestSchoolWithNameStartSuccessFailure(
        searchParams(), [] {},
        [weak, page, searched, round = searchRound_](const std::shared_ptr<SchoolResultModel>& result) {
            auto self = weak.lock();
            if (!self || !result || round != self->searchRound_) return;
            const auto& schools = result->schoolList();
            if (page == 1) {
                BaseHelper::hideProgressHudInView(self->view());
                if (!schools.empty()) {
                    self->searchResultDataSources_ = schools;
                    self->tableView()->setTableHeaderView(nullptr);
                } else {
                    self->searchResultDataSources_.clear();
                    self->notSearchDataTipsInfoLabel()->setAttributedText(
                        ui::AttributedString(self->getTipsInfoWithSearchedCharacters(searched)));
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
                self->searchParams()->setPageNo(self->searchParams()->pageNo() + 1);
            }
            self->tableView()->reloadData();
        },
        [weak, round = searchRound_](const std::string&) {
            auto self = weak.lock();
            if (!self || round != self->searchRound_) return;
            BaseHelper::hideProgressHudInView(self->view());
            self->footerEndRefreshing();
        });
}

ui::MutableAttributedString SearchSchoolViewControllerFor_iPhone::getTipsInfoWithSearchedCharacters(
    const std::string& searched) {
    const std::string text = "未找到“" + searched + "”相关学校，请尝试输入其他关键词搜索或简单定位学校所在地区";
    const auto& font = notSearchDataTipsInfoLabel()->font();
    return BaseHelper::setSourceStringTargetStringForFontColorCustomFontCustomColor(
        text, searched, font, ui::Color::rgb255(218, 117, 51), font, kSearchTipsColour);
}

void SearchSchoolViewControllerFor_iPhone::getLocattion() {
    if (!pf::Permissions::locationServicesEnabled()) {
        SystemAlertView::create("提示", "定位不成功 ,请确认开启定位", "确定")->show();
        return;
    }
    locationManager_ = SchoolLocationManager::create();
    locationManager_->setDelegate(sharedAs<SearchSchoolViewControllerFor_iPhone>());
    locationManager_->setDistanceFilter(10);
    if (std::atoi(pf::Device::systemVersion().c_str()) > 7) locationManager_->requestWhenInUseAuthorization();
    locationManager_->startUpdatingLocation();
}

void SearchSchoolViewControllerFor_iPhone::locationManagerDidUpdateLocations(const std::vector<LocatedPlace>& places) {
    if (places.empty()) {
        std::fprintf(stderr, "%s[行号:%d] No results were returned.\n", __func__, __LINE__);
        return;
    }
    const auto& place = places.front();
    cityName_ = place.locality.empty() ? place.administrativeArea : place.locality;
    std::fprintf(stderr, "%s[行号:%d] 定位完成:%s\n", __func__, __LINE__, cityName_.c_str());
    notSearchDataTipsInfoLabel()->setText("当前定位城市：" + cityName_);
    if (locationManager_) locationManager_->stopUpdatingLocation();
}

void SearchSchoolViewControllerFor_iPhone::registerKeyboard() {
    std::weak_ptr<SearchSchoolViewControllerFor_iPhone> weak = sharedAs<SearchSchoolViewControllerFor_iPhone>();
    auto& center = pf::NotificationCenter::defaultCenter();
    for (const char* name : {ui::KeyboardWillShowNotification, ui::KeyboardWillHideNotification})
        center.addObserver(this, name, [weak](const pf::Notification& n) {
            if (auto self = weak.lock()) self->keyboardEvent(n);
        });
}

void SearchSchoolViewControllerFor_iPhone::clearKeyboard() {
    auto& center = pf::NotificationCenter::defaultCenter();
    center.removeObserver(this, ui::KeyboardWillShowNotification);
    center.removeObserver(this, ui::KeyboardWillHideNotification);
}

void SearchSchoolViewControllerFor_iPhone::keyboardEvent(const pf::Notification& notification) {
    double duration = 0.25;
    if (auto it = notification.userInfo.find(ui::KeyboardAnimationDurationUserInfoKey);
        it != notification.userInfo.end())
        if (const auto* d = std::any_cast<double>(&it->second)) duration = *d;
    const bool showing = notification.name == ui::KeyboardWillShowNotification;
    const ui::Float keyboard = showing ? keyboardEndFrame(notification).size.height : 0;
    auto table = tableView();
    ui::View::animateWithDurationAnimations(duration, [table, keyboard] {
        table->setFrame({0, 64, searchScreenWidth(), searchScreenHeight() - keyboard - 64});
    });
}

void SearchSchoolViewControllerFor_iPhone::cancelSearchButtonAction() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

long SearchSchoolViewControllerFor_iPhone::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(isBeingSearched_ ? searchResultDataSources_.size() : dataSources_.size());
}

ui::TableViewCellPtr SearchSchoolViewControllerFor_iPhone::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kSearchSchoolCellId);
    if (!cell) {
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kSearchSchoolCellId);
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->textLabel()->setFont(ui::Font::systemFontOfSize(14));
        cell->textLabel()->setTextColor(ui::Color::rgb255(51, 51, 51));
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    std::string text;
    if (isBeingSearched_) {
        if (row < searchResultDataSources_.size() && searchResultDataSources_[row])
            text = searchResultDataSources_[row]->schoolName();
    } else if (row < dataSources_.size() && dataSources_[row]) {
        text = dataSources_[row]->provinceName();
    }
    cell->textLabel()->setText(text);
    return cell;
}

void SearchSchoolViewControllerFor_iPhone::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView&,
                                                                                    ui::TableViewCell& cell,
                                                                                    const ui::IndexPath&) {
    SchoolPickSupport::zeroSeparatorInsets(cell);
}

void SearchSchoolViewControllerFor_iPhone::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                           const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPathAnimated(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (isBeingSearched_) {
        if (row >= searchResultDataSources_.size() || !searchResultDataSources_[row]) return;
        auto school = searchResultDataSources_[row];
        LogService::reportWithIdKeywordText(5000004, "搜索结果-选择学校", school->schoolName());
        SchoolPickSupport::routeChosenSchool(sharedAs<SearchSchoolViewControllerFor_iPhone>(), school,
                                             isPerfectStudentInformationViewControllerFor_iPhone_);
        return;
    }
    if (row >= dataSources_.size() || !dataSources_[row]) return;
    auto province = dataSources_[row];
    LogService::reportWithIdKeywordText(5000002, "选择省份", province->provinceName());
    auto cities = SelectedGradeOrAreaViewControllerFor_iPhone::create();
    cities->setSelectedInfoType(2);
    cities->setDataSources({province->cityList().begin(), province->cityList().end()});
    cities->setProvinceModel(province);
    cities->setCurrentGradeId(currentGradeId_);
    if (isPerfectStudentInformationViewControllerFor_iPhone_) cities->setIsPerfectStudentInformationViewControllerFor_iPhone(true);
    if (auto nav = navigationController()) nav->pushViewControllerAnimated(cities, true);
}

void SearchSchoolViewControllerFor_iPhone::scrollViewDidScroll(ui::ScrollView&) {
    if (mainSearchBar_) mainSearchBar_->resignFirstResponder();
}

}  // namespace kvr
