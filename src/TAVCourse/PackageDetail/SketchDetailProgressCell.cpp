/*
 * Builds the progress row's views once in init, fills them from a package in setCellValue and
 * places them in layoutSubviews. Each frame there is derived from an earlier one, so the order of
 * the layout steps matters. The hint wording depends on the package alone, which lets another
 * screen show the same words without owning this cell; whether the user may see it is decided by
 * the caller.
 */
#include "TAVCourse/PackageDetail/SketchDetailProgressCell.h"

#include <algorithm>

#include "Base/Screens/BaseViewController.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Shapes/RealLineView.h"
#include "TAVCourse/PackageDetail/StudyProgressView.h"
#include "TAVDatas/Model/SketchTAVModel.h"

namespace kvr {

// Must run after the base layout and before any width is read from the content view. A 768 wide
// cell gets a 688 wide content view starting at 40; a cell narrower than 80 gets width 0 rather
// than a negative one.
void sketchDetailPinContentForPad(ui::TableViewCell& cell) {
    if (!isPadDevice()) return;
    const ui::Rect bounds = cell.bounds();
    cell.contentView()->setFrame(ui::Rect(40, 0, std::max<ui::Float>(0, bounds.size.width - 80), bounds.size.height));
}

void SketchDetailProgressCell::init() {
    TableViewCell::init();
    redMarkView_ = RealLineView::initWithFrameLineColor(ui::Rect(paddingLeft_, 16, 3, 12), ui::Color::fromHex("f08300"));
    contentView()->addSubview(redMarkView_);

    titleLB_ = ui::Label::create();
    titleLB_->setFont(ui::Font::systemFontOfSize(14));
    titleLB_->setTextColor(ui::Color::fromHex("666666"));
    contentView()->addSubview(titleLB_);

    lineView_ = RealLineView::initWithFrameLineColor(ui::Rect(0, 0, 0, 1), ui::Color::fromHex("eaeaea"));
    contentView()->addSubview(lineView_);

    rightDetailLb_ = ui::Label::create();
    rightDetailLb_->setFont(ui::Font::systemFontOfSize(12));
    rightDetailLb_->setTextColor(ThemeColorHelper::currentThemeColor());
    rightDetailLb_->setTextAlignment(ui::TextAlignment::Right);
    contentView()->addSubview(rightDetailLb_);

    progressView_ = StudyProgressView::create();
    contentView()->addSubview(progressView_);
}

ui::Float SketchDetailProgressCell::getCellHeight() { return 44 + StudyProgressView::getViewHeight(); }

// The state is tested before the counts, so a closed package reads as finished whatever its counts
// say. With sketchType 2 and 20 lessons, 17 taken leave 3 and give the low hint, while 16 taken
// leave 4 and give an empty string.
std::string SketchDetailProgressCell::progressHintForStudent(const SketchTAVModel& model) {
    static const std::string kFinished = "已学完本课程，联系辅导员报名更多课程";
    if (model.status() == 3 || model.status() == 4) return kFinished;
    if (model.courseCount() == model.pastCourseCount()) return kFinished;
    if (model.sketchType() == 2 && StudyProgressView::remainingOf(model.courseCount(), model.pastCourseCount()) <= 3)
        return "剩余课时不多了，请联系辅导员及时续费";
    return "";
}

void SketchDetailProgressCell::setCellValue(const std::shared_ptr<SketchTAVModel>& model) {
    titleLB_->setText("学习进度");
    if (!model) return;
    progressView_->setProgressViewValue(model);
    if (VNTGlobal::sharedVNTGlobal()->getIsStudent()) rightDetailLb_->setText(progressHintForStudent(*model));
}

void SketchDetailProgressCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    sketchDetailPinContentForPad(*this);
    const ui::Float width = contentView()->bounds().size.width;
    titleLB_->setFrame(ui::Rect(redMarkView_->frame().maxX() + 10, 10, 65, 24));
    const ui::Float titleEnd = titleLB_->frame().maxX();
    // The mark ends at 13, so the title spans 23 to 88. In a 375 wide content view the hint gets
    // the remaining 277, which leaves 10 free at the right.
    rightDetailLb_->setFrame(ui::Rect(titleEnd, 10, std::max<ui::Float>(0, width - titleEnd - 10), 24));
    // The title ends at 34, which puts the line at 44. getCellHeight adds the same 44 to the
    // progress view's height, so change both together.
    lineView_->setFrame(ui::Rect(0, titleLB_->frame().maxY() + 10, width, 1));
    progressView_->setFrame(ui::Rect(0, lineView_->frame().maxY(), width, 120));
}

}  // namespace kvr
