#include "TAVUCenter/Replay/AllCoursePlayBackTableViewCellPad.h"

#include <algorithm>

#include "Platform/UI/BezierPath.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/ShapeLayer.h"
#include "PublicUIClass/Emoji/Glyphet.h"
#include "TAVDatas/Model/SketchTAVModel.h"
#include "TAVUCenter/Replay/AllCoursePlayBackRowText.h"

namespace kvr {

namespace {
using PadRowText = AllCoursePlayBackRowText;
}  // namespace

void AllCoursePlayBackTableViewCellPad::init() {
    ui::TableViewCell::init();
    if (clip_) setClipsToBounds(true);
    initUI();
}

void AllCoursePlayBackTableViewCellPad::initUI() {
    bgView_ = ui::View::create();
    bgView_->setBackgroundColor(ui::Color::whiteColor());
    courseLb_ = PadRowText::makeLabel(PadRowText::kTitleFontSize, 68, true);
    subTeaLb_ = PadRowText::makeLabel(PadRowText::kDetailFontSize, 119, true);
    gradeLb_ = PadRowText::makeLabel(PadRowText::kDetailFontSize, 119, false);
    stuLb_ = PadRowText::makeLabel(PadRowText::kDetailFontSize, 119, false);
    lineView_ = ui::View::create();
    lineView_->setBackgroundColor(ui::Color::rgb255(221, 221, 221));
    lineView_->setHidden(true);
    for (const auto& v : {bgView_, std::shared_ptr<ui::View>(courseLb_), std::shared_ptr<ui::View>(subTeaLb_),
                          std::shared_ptr<ui::View>(gradeLb_), std::shared_ptr<ui::View>(stuLb_), lineView_})
        addSubview(v);
}

void AllCoursePlayBackTableViewCellPad::setModel(const std::shared_ptr<SketchTAVModel>& model) {
    if (!model) return;
    PadRowText::fill(*model, *courseLb_, *subTeaLb_, *gradeLb_, *stuLb_);
    setNeedsLayout();
}

void AllCoursePlayBackTableViewCellPad::setHasLine(bool on) {
    hasLine_ = on;
    lineView_->setHidden(!on);
}

void AllCoursePlayBackTableViewCellPad::maskCorners(unsigned corners) {
    const ui::Rect bounds(0, 0, this->bounds().size.width, this->bounds().size.height);
    auto mask = ui::ShapeLayer::create();
    mask->setFrame(bounds);
    mask->setPath(ui::BezierPath::bezierPathWithRoundedRectByRoundingCornersCornerRadii(bounds, corners, {5, 5}));
    layer()->setMask(mask);
}

void AllCoursePlayBackTableViewCellPad::setHasUpCornerRadius(bool on) {
    hasUpCornerRadius_ = on;
    if (on) maskCorners(ui::RectCornerTopLeft | ui::RectCornerTopRight);
}

void AllCoursePlayBackTableViewCellPad::setHasDownCornerRadius(bool on) {
    hasDownCornerRadius_ = on;
    if (on) maskCorners(ui::RectCornerBottomLeft | ui::RectCornerBottomRight);
}

void AllCoursePlayBackTableViewCellPad::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    hasUpCornerRadius_ = hasDownCornerRadius_ = false;
    layer()->setMask(nullptr);
}

ui::Float AllCoursePlayBackTableViewCellPad::getTotalHeightWithModel(const std::shared_ptr<SketchTAVModel>& model) const {
    return model ? PadRowText::totalHeight(*model, 20) : 0;
}

void AllCoursePlayBackTableViewCellPad::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Size size = bounds().size;
    bgView_->setFrame(ui::Rect(0, 0, size.width, size.height));
    const ui::Size title = PadRowText::fitted(*courseLb_, PadRowText::kTitleFontSize, 250);
    courseLb_->setFrame(ui::Rect(20, 20, title.width, std::min<ui::Float>(title.height, 50)));
    const ui::Size sub = PadRowText::fitted(*subTeaLb_, PadRowText::kDetailFontSize, 200);
    subTeaLb_->setFrame(ui::Rect(size.width - 20 - sub.width, 20, sub.width, std::min<ui::Float>(sub.height, 50)));
    const ui::Float top = courseLb_->frame().maxY() + 10;
    const ui::Size grade = PadRowText::fitted(*gradeLb_, PadRowText::kDetailFontSize, 200);
    gradeLb_->setFrame(ui::Rect(20, top, grade.width, std::min<ui::Float>(grade.height, 50)));
    const ui::Size stu = PadRowText::fitted(*stuLb_, PadRowText::kDetailFontSize, 300);
    stuLb_->setFrame(ui::Rect(gradeLb_->frame().maxX() + 5, top, stu.width, std::min<ui::Float>(stu.height, 50)));
    lineView_->setFrame(ui::Rect(20, size.height - 0.5, std::max<ui::Float>(0, size.width - 40), 0.5));
}

}  // namespace kvr
