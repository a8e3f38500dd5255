/*
 * Shows one table of grades or of a province's cities and passes the chosen row on.
 * selectedInfoType_ picks the mode and has to be set before the view loads. In mode 1 loading the
 * view requests the grades, the answer fills dataSources_ and reloads the table, and a tap tells
 * the delegate and pops the screen. In mode 2 the opener supplies both dataSources_, which the
 * rows draw, and provinceModel_, from which a tap takes its city by row index, so the two must
 * list the same cities in the same order. That tap then routes on to the school list.
 */
#include "TAVLoginPhone/SelectedGradeOrAreaViewControllerFor_iPhone.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Routing/RouteHelper.h"
#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Model/CityModel.h"
#include "BaseDatas/Model/GradeModel.h"
#include "BaseDatas/Model/ProvinceModel.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableViewCell.h"
#include "TAVLoginPhone/LoginFormSupport.h"
#include "TAVLoginPhone/SchoolPickSupport.h"

namespace kvr {

namespace {
constexpr const char* kGradeOrAreaCellId = "SelectedGradeOrAreaCellStr";
}

// Builds the table on the first call and returns the same one afterwards, so the layout pass, the
// grade answer and viewDidLoad can each call it without caring which comes first.
const std::shared_ptr<ui::TableView>& SelectedGradeOrAreaViewControllerFor_iPhone::tableView() {
    if (!tableView_) {
        const ui::Float W = ui::Screen::mainScreen().bounds().size.width;
        tableView_ = ui::TableView::create({0, 0, W, LoginFormSupport::formContentHeight()});
        tableView_->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
        tableView_->setSeparatorColor(ui::Color::fromHex("dcdcdc"));
        tableView_->setDataSource(sharedAs<SelectedGradeOrAreaViewControllerFor_iPhone>());
        tableView_->setDelegate(sharedAs<SelectedGradeOrAreaViewControllerFor_iPhone>());
        BaseHelper::setExtraCellLineHidden(tableView_);
        SchoolPickSupport::zeroSeparatorInsets(*tableView_);
    }
    return tableView_;
}

void SelectedGradeOrAreaViewControllerFor_iPhone::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The mode is read here to choose the title and the request. Mode 2 without a province sets no
    // title, and any other value shows the table with whatever rows it was given.
    if (selectedInfoType_ == 1) {
        setTitle("请选择你的年级");
        reqrequestGradeInformation();
    } else if (selectedInfoType_ == 2 && provinceModel_) {
        setTitle(provinceModel_->provinceName());
    }
    view()->addSubview(tableView());
}

void SelectedGradeOrAreaViewControllerFor_iPhone::viewDidLayoutSubviews() {
    BaseViewController::viewDidLayoutSubviews();
    // The insets are set again after every layout pass, not just when the table is built.
    SchoolPickSupport::zeroSeparatorInsets(*tableView());
}

void SelectedGradeOrAreaViewControllerFor_iPhone::reqrequestGradeInformation() {
    BaseHelper::showProgressLoading();
    // The request holds the screen weakly, so a slow answer doesn't keep a closed screen alive.
    std::weak_ptr<SelectedGradeOrAreaViewControllerFor_iPhone> weak =
        sharedAs<SelectedGradeOrAreaViewControllerFor_iPhone>();
    CommonalityModuleData::sharedCommonalityModuleData()->requestGradeWithSectionIdStartSuccessFailure(
        0, [] {},
        [weak](const std::vector<std::shared_ptr<GradeModel>>& grades) {
            // The progress display goes before the check of the weak pointer: it was not tied to
            // this screen's view, so it has to be taken down even when the screen is gone.
            BaseHelper::hideProgressHud();
            auto self = weak.lock();
            if (!self) return;
            // An empty answer leaves the earlier rows in place instead of clearing the list.
            if (!grades.empty()) self->dataSources_.assign(grades.begin(), grades.end());
            self->tableView()->reloadData();
        },
        [](const std::string&) { BaseHelper::hideProgressHud(); });
}

long SelectedGradeOrAreaViewControllerFor_iPhone::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(dataSources_.size());
}

ui::TableViewCellPtr SelectedGradeOrAreaViewControllerFor_iPhone::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kGradeOrAreaCellId);
    // This look is set once per cell and survives reuse. The arrow depends on the mode, so the
    // mode must not change once the table has made cells.
    if (!cell) {
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Subtitle, kGradeOrAreaCellId);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->textLabel()->setTextColor(ui::Color::fromHex("333333"));
        cell->textLabel()->setFont(ui::Font::systemFontOfSize(14));
        if (selectedInfoType_ == 2) cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    }
    std::string text;
    // A row past the end gives a null model: with 3 rows, index 3 yields null, both casts below
    // fail and the text stays empty. The conditional makes a temporary shared_ptr, which the const
    // reference keeps alive to the end of the method.
    const auto& row = indexPath.row < static_cast<long>(dataSources_.size()) ? dataSources_[indexPath.row] : nullptr;
    if (selectedInfoType_ == 1) {
        if (auto grade = std::dynamic_pointer_cast<GradeModel>(row)) text = grade->name().value_or("");
    } else if (selectedInfoType_ == 2) {
        if (auto city = std::dynamic_pointer_cast<CityModel>(row)) text = city->areaName().value_or("");
    }
    // Set even when empty, or a reused cell would go on showing the text of its former row.
    cell->textLabel()->setText(text);
    return cell;
}

void SelectedGradeOrAreaViewControllerFor_iPhone::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView&,
                                                                                           ui::TableViewCell& cell,
                                                                                           const ui::IndexPath&) {
    SchoolPickSupport::zeroSeparatorInsets(cell);
}

void SelectedGradeOrAreaViewControllerFor_iPhone::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                                  const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPathAnimated(indexPath, true);
    if (selectedInfoType_ == 1) {
        auto d = delegate();
        auto grade = indexPath.row < static_cast<long>(dataSources_.size())
                         ? std::dynamic_pointer_cast<GradeModel>(dataSources_[indexPath.row])
                         : nullptr;
        // Without a living delegate, or with a row that is no grade, the tap does nothing and the
        // screen stays open.
        if (!d || !grade) return;
        // The delegate hears of the grade before the pop, so it has the choice by the time this
        // screen starts to leave.
        d->selectedLearnStagesWithGradeModelSelectedInfoType(grade, 1);
        if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
        return;
    }
    // Every mode but 1 arrives here. The index is checked against the province's list, not
    // dataSources_, because that list is the one read below.
    if (!provinceModel_ || indexPath.row >= static_cast<long>(provinceModel_->cityList().size())) return;
    auto city = provinceModel_->cityList()[indexPath.row];
    if (!city) return;
    LogService::reportWithIdKeywordText(5000003, "选择城市", city->areaName().value_or(""));
    // These values are copied into locals so that the parameter block carries its own copies and
    // needs nothing from this screen when it runs.
    const bool fromProfile = isPerfectStudentInformationViewControllerFor_iPhone_;
    const std::string gradeId = currentGradeId_;
    const std::string provinceCode = provinceModel_->provinceCode();
    RouteHelper::navigationToVCWithSelfTargetNameHandlerParameterBlock(
        sharedAs<SelectedGradeOrAreaViewControllerFor_iPhone>(), "ChooseSchoolViewControllerFor_iPhone",
        [=](RouteParameters& p) {
            // A key without a value is left out.
            p["isPerfect"] = fromProfile;
            if (!gradeId.empty()) p["gradeId"] = gradeId;
            if (!provinceCode.empty()) p["provinceCode"] = provinceCode;
            p["cityModel"] = city;
        });
}

}  // namespace kvr
