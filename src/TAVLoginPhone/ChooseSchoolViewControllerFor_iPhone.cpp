#include "TAVLoginPhone/ChooseSchoolViewControllerFor_iPhone.h"

#include "Base/Helper/BaseHelper.h"
#include "Base/Helper/ThemeColorHelper.h"
#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Model/CityModel.h"
#include "BaseDatas/Model/SchoolModel.h"
#include "BaseDatas/Model/SchoolParameters.h"
#include "BaseDatas/Model/SchoolResultModel.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableViewCell.h"
#include "PublicUIClass/PublicView/RVRefreshTableView.h"
#include "TAVLoginPhone/LoginFormSupport.h"
#include "TAVLoginPhone/SchoolPickSupport.h"

namespace kvr {

namespace {
constexpr const char* kChooseSchoolCellId = "ChooseSchoolCell";
}

const std::shared_ptr<SchoolParameters>& ChooseSchoolViewControllerFor_iPhone::schoolParameters() {
    if (!schoolParameters_) {
        schoolParameters_ = SchoolParameters::create();
        schoolParameters_->setPageNo(1);
        schoolParameters_->setPageSize(20);
        if (cityModel_) schoolParameters_->setAreaCode(cityModel_->areaCode());
        schoolParameters_->setGradeId(currentGradeId_);
    }
    return schoolParameters_;
}

void ChooseSchoolViewControllerFor_iPhone::viewDidLoad() {
    BaseTableViewLogicViewController::viewDidLoad();
    view()->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    if (cityModel_) setTitle(cityModel_->areaName().value_or(""));

    const ui::Float W = ui::Screen::mainScreen().bounds().size.width;
    auto table = RVRefreshTableView::create({0, 0, W, LoginFormSupport::formContentHeight()});
    table->setBackgroundColor(ui::Color::rgb255(237, 237, 237));
    table->setDataSource(sharedAs<ChooseSchoolViewControllerFor_iPhone>());
    table->setDelegate(sharedAs<ChooseSchoolViewControllerFor_iPhone>());
    setTableView(table);
    BaseHelper::setExtraCellLineHidden(table);
    SchoolPickSupport::zeroSeparatorInsets(*table);
    view()->addSubview(table);

    // The table's refresh ends must not hold their own screen.
    std::weak_ptr<ChooseSchoolViewControllerFor_iPhone> weak = sharedAs<ChooseSchoolViewControllerFor_iPhone>();
    initDownPullRefreshWithBlock([weak] {
        if (auto self = weak.lock()) {
            self->schoolParameters()->setPageNo(1);
            self->requestCityAllSchoolWithCityCode();
        }
    });
    initUpPullRefreshWithBlock([weak] {
        if (auto self = weak.lock()) self->requestCityAllSchoolWithCityCode();
    });
    headerBeginRefreshing();
}

void ChooseSchoolViewControllerFor_iPhone::viewDidLayoutSubviews() {
    BaseTableViewLogicViewController::viewDidLayoutSubviews();
    if (tableView()) SchoolPickSupport::zeroSeparatorInsets(*tableView());
}

void ChooseSchoolViewControllerFor_iPhone::requestCityAllSchoolWithCityCode() {
    auto self = sharedAs<ChooseSchoolViewControllerFor_iPhone>();
    std::weak_ptr<ChooseSchoolViewControllerFor_iPhone> weak = self;
    // A late answer of an older request is dropped by the client (one list, one ticket).
    CommonalityModuleData::sharedCommonalityModuleData()->requestSchoolWithCityCodeStartSuccessFailure(
        schoolParameters(), [] {},
        [self](const std::shared_ptr<SchoolResultModel>& result) {
            self->footerEndRefreshing();
            self->headerEndRefreshing();
            auto& params = *self->schoolParameters();
            if (params.pageNo() == 1) self->dataSources_.clear();
            params.setPageNo(params.pageNo() + 1);
            if (result) {
                const auto& page = result->schoolList();
                self->dataSources_.insert(self->dataSources_.end(), page.begin(), page.end());
                if (result->isLast()) self->noticeNoMoreData();
            }
            self->tableView()->reloadData();
        },
        [weak](const std::string&) {
            if (auto screen = weak.lock()) {
                screen->footerEndRefreshing();
                screen->headerEndRefreshing();
            }
        });
}

long ChooseSchoolViewControllerFor_iPhone::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(dataSources_.size());
}

ui::TableViewCellPtr ChooseSchoolViewControllerFor_iPhone::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kChooseSchoolCellId);
    if (!cell) {
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kChooseSchoolCellId);
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->textLabel()->setFont(ui::Font::systemFontOfSize(14));
        cell->textLabel()->setTextColor(ui::Color::rgb255(51, 51, 51));
    }
    const bool inRange = indexPath.row < static_cast<long>(dataSources_.size());
    cell->textLabel()->setText(inRange && dataSources_[indexPath.row] ? dataSources_[indexPath.row]->schoolName() : "");
    return cell;
}

std::optional<ui::Float> ChooseSchoolViewControllerFor_iPhone::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                               const ui::IndexPath&) {
    return 45;
}

void ChooseSchoolViewControllerFor_iPhone::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView&,
                                                                                    ui::TableViewCell& cell,
                                                                                    const ui::IndexPath&) {
    SchoolPickSupport::zeroSeparatorInsets(cell);
}

void ChooseSchoolViewControllerFor_iPhone::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                           const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPathAnimated(indexPath, true);
    if (indexPath.row >= static_cast<long>(dataSources_.size()) || !dataSources_[indexPath.row]) return;
    auto school = dataSources_[indexPath.row];
    LogService::reportWithIdKeywordText(5000004, "选择学校", school->schoolName());
    SchoolPickSupport::routeChosenSchool(sharedAs<ChooseSchoolViewControllerFor_iPhone>(), school,
                                         isPerfectStudentInformationViewControllerFor_iPhone_);
}

}  // namespace kvr
