#include "TAVLoginPhone/CitySelectionViewController.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Model/CityModel.h"
#include "BaseDatas/Model/ProvinceModel.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "TAVLoginPhone/ChooseCurrentSchoolViewController.h"
#include "TAVLoginPhone/LoginFormSupport.h"
#include "TAVLoginPhone/ProvinceListCell.h"

namespace kvr {

namespace {
constexpr const char* kCitySelectionCellId = "CitySelectionCell";
}

void CitySelectionViewController::viewDidLoad() {
    BaseTableViewLogicViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::fromHex("f1f1f1"));
    if (provinceModel_) setTitle(provinceModel_->provinceName());
    const ui::Float W = LoginFormSupport::stackWidth(*this);
    auto table = ui::TableView::create({0, 0, W, LoginFormSupport::formContentHeight()});
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setDataSource(sharedAs<CitySelectionViewController>());
    table->setDelegate(sharedAs<CitySelectionViewController>());
    setTableView(table);
    BaseHelper::setExtraCellLineHidden(table);
    view()->addSubview(table);
}

long CitySelectionViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return provinceModel_ ? static_cast<long>(provinceModel_->cityList().size()) : 0;
}

ui::TableViewCellPtr CitySelectionViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                 const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<ProvinceListCell>(tableView.dequeueReusableCellWithIdentifier(kCitySelectionCellId));
    if (!cell) {
        cell = ProvinceListCell::create(kCitySelectionCellId);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    const bool inRange = provinceModel_ && indexPath.row < static_cast<long>(provinceModel_->cityList().size());
    cell->setCityModel(inRange ? provinceModel_->cityList()[indexPath.row] : nullptr);
    return cell;
}

std::optional<ui::Float> CitySelectionViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                      const ui::IndexPath&) {
    return 55;
}

void CitySelectionViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                  const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPathAnimated(indexPath, true);
    if (!provinceModel_ || indexPath.row >= static_cast<long>(provinceModel_->cityList().size())) return;
    auto city = provinceModel_->cityList()[indexPath.row];
    if (!city) return;
    LogService::reportWithIdKeywordText(5000003, "选择城市", city->areaName().value_or(""));
    auto schools = ChooseCurrentSchoolViewController::create();
    schools->setProvinceCode(provinceModel_->provinceCode());
    schools->setCityModel(city);
    schools->setCurrentGradeId(currentGradeId_);
    if (isPerfectStudentInformationViewControllerFor_iPad_) schools->setIsPerfectStudentInformationViewControllerFor_iPad(true);
    if (auto nav = navigationController()) nav->pushViewControllerAnimated(schools, true);
}

}  // namespace kvr
