#include "TAVCourse/Appraisal/CommentFromTeacherViewControllerForPad.h"

#include <algorithm>
#include <cmath>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Theme/UIColorCategory.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "RVUtils/NSCategory/NSDateCategory.h"
#include "RVUtils/NSCategory/NSStringCategory.h"
#include "TAVCourse/Appraisal/AppraisalFormSheet.h"
#include "TAVCourse/Appraisal/AppraiseItemCollectionCell.h"
#include "TAVDatas/Model/ExpDetailListItemModel.h"
#include "TAVDatas/Model/ExpResultModel.h"
#include "TAVDatas/Model/TeacherCourseEvaModel.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"

namespace kvr {

namespace {

constexpr const char* kViewLabelRow = "selectCollectionCell";
constexpr const char* kViewTextRow = "evaluateFromStudentCell";
constexpr ui::Float kViewHairline = 0.000001;

ui::Color viewHex(const char* hex) { return UIColorCategory::colorWithHexadecimal(hex); }

std::shared_ptr<ui::View> viewBar(ui::Float x, ui::Float y) {
    auto bar = ui::Label::create({x, y, 3, 12});
    bar->setBackgroundColor(viewHex("fbbe48"));
    return bar;
}

std::shared_ptr<ui::Button> viewTitleButton(const std::string& title, const ui::Rect& frame) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(frame);
    button->setTitleForState(title, ui::ControlStateNormal);
    button->setTitleColorForState(viewHex("666666"), ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(16));
    return button;
}

}  // namespace

void CommentFromTeacherViewControllerForPad::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setupNavigationItem();
    addSubviews();
    getEvaluateByTeacher();
}

void CommentFromTeacherViewControllerForPad::setupNavigationItem() {
    setTitle("评价");
    AppraisalFormSheet::styleNavigationBarOf(sharedAs<CommentFromTeacherViewControllerForPad>());
    std::weak_ptr<CommentFromTeacherViewControllerForPad> weak = sharedAs<CommentFromTeacherViewControllerForPad>();
    navItemIsLeftAndNavTextAndViewBlockAndAction(
        true, std::string("关闭"),
        [](ui::Button& button) {
            button.setTitleColorForState(ui::Color::rgb255(102, 102, 102), ui::ControlStateNormal);
        },
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            self->popViewController();
            if (auto block = self->popCompletionBlock_) block();
        });
}

bool CommentFromTeacherViewControllerForPad::needIndent() const { return VNTGlobal::sharedVNTGlobal()->getIsAssiant(); }

std::shared_ptr<ui::View> CommentFromTeacherViewControllerForPad::tableHeading() {
    const ui::Float width = view()->bounds().size.width;
    auto header = ui::View::create({0, 0, width, 30});
    header->setBackgroundColor(ui::Color::whiteColor());
    // Both centred 8 below the middle; the title only as high as its text, so the first
    // section's header does not cover it.
    header->addSubview(viewBar(26, 15 + 8 - 6));
    header->addSubview(viewTitleButton("来自老师的评价", {37, 15 + 8 - 8, 120, 16}));
    return header;
}

void CommentFromTeacherViewControllerForPad::addSubviews() {
    view()->setBackgroundColor(ui::Color::whiteColor());
    mainTableView_ = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Grouped);
    mainTableView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    mainTableView_->setBackgroundColor(ui::Color::whiteColor());
    mainTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    mainTableView_->setRowHeight(ui::TableViewAutomaticDimension);
    mainTableView_->setEstimatedRowHeight(50);
    auto footer = ui::View::create({0, 0, view()->bounds().size.width, 20});
    footer->setBackgroundColor(ui::Color::whiteColor());
    mainTableView_->setTableFooterView(footer);
    if (needIndent()) mainTableView_->setTableHeaderView(tableHeading());
    mainTableView_->setDataSource(sharedAs<CommentFromTeacherViewControllerForPad>());
    mainTableView_->setDelegate(sharedAs<CommentFromTeacherViewControllerForPad>());
    view()->addSubview(mainTableView_);
}

void CommentFromTeacherViewControllerForPad::getEvaluateByTeacher() {
    auto self = sharedAs<CommentFromTeacherViewControllerForPad>();
    TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestTeacherEvaluateWithCourseIdStartSuccessFailure(
        courseId_, [self] { BaseHelper::showProgressLoadingInView(self->view()); },
        [self](const std::shared_ptr<TeacherCourseEvaModel>& model) {
            BaseHelper::hideProgressHudInView(self->view());
            self->evaModel_ = model;
            self->mainTableView_->reloadData();
        },
        [self](const std::string& text) {
            BaseHelper::hideProgressHudInView(self->view());
            BaseHelper::showProgressHudWithText(text);
        });
}

long CommentFromTeacherViewControllerForPad::itemCount() const {
    const auto send = evaModel_ ? evaModel_->send() : nullptr;
    return send ? static_cast<long>(send->items().size()) : 0;
}

bool CommentFromTeacherViewControllerForPad::isMultiSelectedModelWith(const std::shared_ptr<ExpResultModel>& item) {
    if (!item || item->expItems().empty()) return false;
    const auto& first = item->expItems().front();
    return first && !first->detailItems().empty();
}

bool CommentFromTeacherViewControllerForPad::isMultiSelectedModelWithIndex(long section) const {
    if (section < 0 || section >= itemCount()) return false;
    return isMultiSelectedModelWith(evaModel_->send()->items()[static_cast<std::size_t>(section)]);
}

// ---- Table ----------------------------------------------------------------------------

long CommentFromTeacherViewControllerForPad::numberOfSectionsInTableView(ui::TableView&) { return itemCount() + 2; }

long CommentFromTeacherViewControllerForPad::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    if (!isMultiSelectedModelWithIndex(section)) return 1;
    return static_cast<long>(evaModel_->send()->items()[static_cast<std::size_t>(section)]->expItems().size());
}

std::optional<ui::Float> CommentFromTeacherViewControllerForPad::tableViewHeightForHeaderInSection(ui::TableView&,
                                                                                                   long section) {
    if (isMultiSelectedModelWithIndex(section)) return 46;
    const bool sent = evaModel_ && evaModel_->send();
    if (section == 0 && !sent) return 100;
    return 36;
}

std::optional<ui::Float> CommentFromTeacherViewControllerForPad::tableViewHeightForFooterInSection(ui::TableView&,
                                                                                                   long section) {
    return isMultiSelectedModelWithIndex(section) || section == itemCount() ? 20 : kViewHairline;
}

std::shared_ptr<ui::View> CommentFromTeacherViewControllerForPad::tableViewViewForFooterInSection(
    ui::TableView& tableView, long section) {
    if (!(isMultiSelectedModelWithIndex(section) || section == itemCount())) return ui::View::create();
    const ui::Float width = tableView.bounds().size.width;
    auto footer = ui::View::create({0, 0, width, 20});
    auto line = ui::View::create({20, 19, std::max<ui::Float>(0, width - 20), 1});
    line->setBackgroundColor(ui::Color::rgb255(221, 221, 221));
    footer->addSubview(line);
    return footer;
}

std::shared_ptr<ui::View> CommentFromTeacherViewControllerForPad::studentHeader(ui::Float width) const {
    auto header = ui::View::create({0, 0, width, 36});
    header->setBackgroundColor(ui::Color::whiteColor());
    auto bar = ui::View::create({26, 21, 3, 12});
    bar->setBackgroundColor(viewHex("fbbe48"));
    header->addSubview(bar);
    header->addSubview(viewTitleButton("来自学生的评价", {35, 20, 120, 16}));
    auto date = ui::Label::create({width - 30 - 100, 20, 100, 16});
    date->setTextAlignment(ui::TextAlignment::Right);
    date->setFont(ui::Font::systemFontOfSize(14));
    date->setTextColor(viewHex("aaaaaa"));
    header->addSubview(date);
    auto rate = ui::Button::buttonWithType(ui::ButtonType::Custom);
    rate->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    rate->setImageEdgeInsets({0, -4, 0, 0});
    rate->setFrame({date->frame().minX() + 5 - 60, date->frame().midY() - 14, 60, 28});
    header->addSubview(rate);
    const auto receive = evaModel_ ? evaModel_->receive() : nullptr;
    const std::int64_t exp = receive ? receive->exp() : 0;
    struct Look {
        const char* title;
        ui::Color color;
        const char* image;
    };
    const Look looks[] = {{"好评", ThemeColorHelper::currentThemeColor(), "goodComment"},
                          {"中评", ui::Color::rgb255(136, 136, 136), "notBadComment"},
                          {"差评", ui::Color::rgb255(136, 136, 136), "badComment"}};
    if (exp >= 1 && exp <= 3) {
        const Look& look = looks[exp - 1];
        rate->setTitleForState(look.title, ui::ControlStateNormal);
        rate->setTitleColorForState(look.color, ui::ControlStateNormal);
        rate->setImageForState(BaseHelper::themeImageWithImageName(look.image), ui::ControlStateNormal);
        date->setText(NSDateCategory::stringFromDateFormat(receive->ts(), 8));
    } else {
        rate->setHidden(true);
        date->setHidden(true);
    }
    return header;
}

std::shared_ptr<ui::View> CommentFromTeacherViewControllerForPad::tableViewViewForHeaderInSection(
    ui::TableView& tableView, long section) {
    const ui::Float width = tableView.bounds().size.width;
    const long n = itemCount();
    if (section == n + 1) return studentHeader(width);
    const ui::Float height = *tableViewHeightForHeaderInSection(tableView, section);
    auto header = ui::View::create({0, 0, width, height});
    header->setBackgroundColor(ui::Color::whiteColor());
    auto bar = viewBar(needIndent() ? 46 : 26, 21);
    header->addSubview(bar);
    const ui::Float titleX = bar->frame().maxX() + 6;
    auto title = ui::Label::create({titleX, 20, std::max<ui::Float>(0, width - titleX - 15), 16});
    title->setFont(ui::Font::systemFontOfSize(16));
    title->setTextColor(viewHex("666666"));
    header->addSubview(title);
    if (section < n) {
        title->setText(evaModel_->send()->items()[static_cast<std::size_t>(section)]->title().value_or(""));
    } else if (evaModel_ && evaModel_->send()) {
        title->setText(needIndent() ? "老师的评价" : "我的评价");
    } else {
        bar->setHidden(true);
        title->setText("老师尚未评价");
        title->setTextAlignment(ui::TextAlignment::Center);
        title->setTextColor(viewHex("bbbbbb"));
        title->setFrame(header->bounds());
    }
    return header;
}

ui::TableViewCellPtr CommentFromTeacherViewControllerForPad::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    const long n = itemCount();
    const long section = indexPath.section;
    const ui::Float width = tableView.bounds().size.width;
    if (isMultiSelectedModelWithIndex(section)) {
        auto cell = std::dynamic_pointer_cast<AppraiseItemCollectionCell>(
            tableView.dequeueReusableCellWithIdentifier(kViewLabelRow));
        if (!cell) {
            cell = AppraiseItemCollectionCell::create(ui::TableViewCellStyle::Default, kViewLabelRow);
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            cell->setMultiSelectCount(0);
            if (needIndent()) {
                ui::Rect f = cell->itemTitleLbl()->frame();
                f.origin.x = 62;
                cell->itemTitleLbl()->setFrame(f);
            }
        }
        cell->setFrame({0, 0, width, cell->frame().size.height});
        const auto& item = evaModel_->send()->items()[static_cast<std::size_t>(section)];
        const auto row = static_cast<std::size_t>(indexPath.row);
        const auto sub = row < item->expItems().size() ? item->expItems()[row] : nullptr;
        AppraiseLabelList labels;
        if (sub)
            for (const auto& text : sub->detailItems()) {
                auto label = ExpDetailListItemModel::create();
                label->setTitle(text);
                labels.push_back(label);
            }
        cell->setItemTitle(sub ? sub->title().value_or("") : std::string());
        // The chips read the choice as the grid reloads.
        cell->setSelectedDataSource(labels);
        cell->setDataSource(labels);
        return cell;
    }

    auto cell = tableView.dequeueReusableCellWithIdentifier(kViewTextRow);
    if (!cell) {
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kViewTextRow);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        auto label = ui::Label::create();
        label->setTag(kTextLabelTag);
        label->setNumberOfLines(0);
        cell->contentView()->addSubview(label);
    }
    auto label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kTextLabelTag));
    const auto send = evaModel_ ? evaModel_->send() : nullptr;
    const auto receive = evaModel_ ? evaModel_->receive() : nullptr;
    if (section == n + 1 && NSStringCategory::isNullOrEmpty(receive ? receive->evaluate() : OptText())) {
        label->setText("学生未评价");
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setFont(ui::Font::systemFontOfSize(14));
        label->setTextColor(viewHex("bbbbbb"));
        cell->setFrame({0, 0, width, 90});
        label->setFrame({0, 0, width, 90});
        return cell;
    }
    std::string text;
    if (section < n) {
        const auto& item = send->items()[static_cast<std::size_t>(section)];
        if (!item->expItems().empty() && item->expItems().front()) text = item->expItems().front()->title().value_or("");
    } else if (section == n) {
        text = send ? send->evaluate().value_or("") : std::string();
    } else {
        text = receive ? receive->evaluate().value_or("") : std::string();
    }
    label->setText(text);
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setFont(ui::Font::systemFontOfSize(15));
    label->setTextColor(viewHex("333333"));
    const ui::Float left = needIndent() && section <= n ? 60 : 40;
    const ui::Float textWidth = std::max<ui::Float>(0, width - left - 30);
    const ui::Float textHeight = text.empty() ? 0 : std::ceil(label->sizeThatFits({textWidth, 10000}).height);
    label->setFrame({left, 14, textWidth, textHeight});
    cell->setFrame({0, 0, width, 14 + textHeight});
    return cell;
}

}  // namespace kvr
