#include "TAVCourse/PackageDetail/CourseSessionHeaderView.h"

#include <algorithm>

#include "Base/Screens/BaseViewController.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Shapes/RealLineView.h"

namespace kvr {

void CourseSessionHeaderView::init() {
    View::init();
    initUI();
}

void CourseSessionHeaderView::initUI() {
    redMarkView_ = RealLineView::initWithFrameLineColor(ui::Rect(10, 0, 3, 12), ui::Color::fromHex("f08300"));
    addSubview(redMarkView_);

    titleLb_ = ui::Label::create();
    titleLb_->setFont(ui::Font::systemFontOfSize(isPadDevice() ? 15 : 14));
    titleLb_->setTextColor(ui::Color::fromHex("666666"));
    titleLb_->setText("课程列表");
    addSubview(titleLb_);

    rightLb_ = ui::Label::create();
    rightLb_->setFont(ui::Font::systemFontOfSize(14));
    rightLb_->setTextColor(ThemeColorHelper::currentThemeColor());
    rightLb_->setTextAlignment(ui::TextAlignment::Right);
    addSubview(rightLb_);

    lineView_ = RealLineView::initWithFrameLineColor(ui::Rect(0, 44, 0, 1), ui::Color::fromHex("eaeaea"));
    addSubview(lineView_);
}

void CourseSessionHeaderView::layoutSubviews() {
    View::layoutSubviews();
    const ui::Size size = bounds().size;
    const ui::Float middle = size.height / 2;
    redMarkView_->setFrame(ui::Rect(10, middle - 6, 3, 12));
    const ui::Float titleX = redMarkView_->frame().maxX() + (isPadDevice() ? 30 : 10);
    const ui::Float titleHeight = 20;
    titleLb_->setFrame(ui::Rect(titleX, middle - titleHeight / 2, 100, titleHeight));
    const ui::Float hintX = titleLb_->frame().maxX() + 10;
    rightLb_->setFrame(ui::Rect(hintX, middle - 10, std::max<ui::Float>(0, size.width - 30 - hintX), 20));
    lineView_->setFrame(ui::Rect(0, 44, size.width, 1));
}

}  // namespace kvr
