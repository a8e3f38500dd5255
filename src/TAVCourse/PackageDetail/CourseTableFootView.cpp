#include "TAVCourse/PackageDetail/CourseTableFootView.h"

#include <algorithm>

#include "Base/Screens/BaseViewController.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/UI/BezierPath.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/ShapeLayer.h"

namespace kvr {

void CourseTableFootView::init() {
    View::init();
    initUI();
}

void CourseTableFootView::initUI() {
    const bool pad = isPadDevice();
    const ui::Size size = frame().size;

    containView_ = ui::View::create(ui::Rect(10, 5, std::max<ui::Float>(0, size.width - 20),
                                             std::max<ui::Float>(0, size.height - 25)));
    addSubview(containView_);

    // Made once from the size at creation: on a tablet it lies 10 in from the box's sides.
    const ui::Float inset = pad ? 5 : 0;
    const ui::Rect dash(inset, 0, std::max<ui::Float>(0, size.width - 20 - 4 * inset),
                        std::max<ui::Float>(0, size.height - 25));
    dashLayer_ = ui::ShapeLayer::create();
    dashLayer_->setFrame(dash);
    dashLayer_->setPath(ui::BezierPath::bezierPathWithRoundedRectCornerRadius(dash, 5));
    dashLayer_->setStrokeColor(ui::Color::fromHex("cccccc"));
    dashLayer_->setFillColor(ui::Color::clear());
    dashLayer_->setLineWidth(0.5);
    dashLayer_->setLineCap(ui::LineCap::Round);
    dashLayer_->setLineDashPattern({3, 2});
    containView_->layer()->addSublayer(dashLayer_);

    titleLb_ = ui::Label::create();
    titleLb_->setTextColor(ui::Color::fromHex("999999"));
    titleLb_->setFont(ui::Font::systemFontOfSize(13));
    titleLb_->setTextAlignment(ui::TextAlignment::Center);
    titleLb_->setText("下一节课待定,请联系辅导员预约课程");
    containView_->addSubview(titleLb_);

    courseBtn_ = ui::Button::create();
    courseBtn_->setTitleForState("预约排课", ui::ControlStateNormal);
    courseBtn_->setTitleColorForState(ThemeColorHelper::currentThemeColor(), ui::ControlStateNormal);
    courseBtn_->titleLabel()->setFont(ui::Font::systemFontOfSize(13));
    courseBtn_->setImageForState(BaseHelper::themeImageWithImageName("Course_appoint_add_course"),
                                 ui::ControlStateNormal);
    courseBtn_->setTitleEdgeInsets(ui::EdgeInsets{0, 10, 0, -10});
    containView_->addSubview(courseBtn_);
}

void CourseTableFootView::layoutSubviews() {
    View::layoutSubviews();
    const ui::Size size = bounds().size;
    containView_->setFrame(ui::Rect(10, 5, std::max<ui::Float>(0, size.width - 20),
                                    std::max<ui::Float>(0, size.height - 25)));
    const ui::Float boxWidth = containView_->bounds().size.width;
    const ui::Float titleInset = isPadDevice() ? 20 : 12;
    titleLb_->setFrame(
        ui::Rect(titleInset, titleInset, std::max<ui::Float>(0, boxWidth - titleInset - 10), 20));
    courseBtn_->setFrame(ui::Rect(20, titleLb_->frame().maxY(), std::max<ui::Float>(0, boxWidth - 40), 35));
}

}  // namespace kvr
