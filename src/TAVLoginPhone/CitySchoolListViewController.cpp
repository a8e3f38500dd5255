#include "TAVLoginPhone/CitySchoolListViewController.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Model/CityModel.h"
#include "BaseDatas/Model/SchoolModel.h"
#include "BaseDatas/Model/SchoolParameters.h"
#include "BaseDatas/Model/SchoolResultModel.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/Lists/RVRefreshTableView.h"
#include "TAVLoginPhone/LoginFormSupport.h"

namespace kvr {

const std::shared_ptr<SchoolParameters>& CitySchoolListViewController::schoolParameters() {
    if (!schoolParameters_) {
        schoolParameters_ = SchoolParameters::create();
        schoolParameters_->setPageNo(1);
        schoolParameters_->setPageSize(20);
        if (cityModel_) schoolParameters_->setAreaCode(cityModel_->areaCode());
        schoolParameters_->setGradeId(currentGradeId_);
    }
    return schoolParameters_;
}

void CitySchoolListViewController::viewDidLoad() {
    BaseTableViewLogicViewController::viewDidLoad();
    if (cityModel_) setTitle(cityModel_->areaName().value_or(""));

    const ui::Float W = LoginFormSupport::stackWidth(*this);
    auto table = RVRefreshTableView::create({0, 0, W, LoginFormSupport::formContentHeight()});
    table->setDataSource(sharedAs<CitySchoolListViewController>());
    table->setDelegate(sharedAs<CitySchoolListViewController>());
    styleSchoolTable(*table);
    setTableView(table);
    BaseHelper::setExtraCellLineHidden(table);
    view()->addSubview(table);

    // The table's refresh ends must not hold their own screen.
    std::weak_ptr<CitySchoolListViewController> weak = sharedAs<CitySchoolListViewController>();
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

void CitySchoolListViewController::requestCityAllSchoolWithCityCode() {
    auto self = sharedAs<CitySchoolListViewController>();
    std::weak_ptr<CitySchoolListViewController> weak = self;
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

std::shared_ptr<SchoolModel> CitySchoolListViewController::schoolAtRow(long row) const {
    return row >= 0 && row < static_cast<long>(dataSources_.size()) ? dataSources_[row] : nullptr;
}

long CitySchoolListViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(dataSources_.size());
}

void CitySchoolListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                   const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPathAnimated(indexPath, true);
    auto school = schoolAtRow(indexPath.row);
    if (!school) return;
    LogService::reportWithIdKeywordText(5000004, "选择学校", school->schoolName());
    schoolChosen(school);
}

}  // namespace kvr
