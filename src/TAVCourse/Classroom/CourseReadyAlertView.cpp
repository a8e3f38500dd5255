/*
 * Builds a dimmed prompt box around a label that may belong to another object, and moves it in and
 * out of a host view. init makes the parts once, layoutSubviews places them from the current
 * bounds, and showView and closeView only attach or detach the box, so it can be shown again with
 * its parts intact.
 */
#include "TAVCourse/Classroom/CourseReadyAlertView.h"

#include <utility>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"

namespace kvr {

std::shared_ptr<CourseReadyAlertView> CourseReadyAlertView::initWithTimeLabel(const std::shared_ptr<ui::Label>& label) {
    return ui::make<CourseReadyAlertView>(label ? label : ui::Label::create());
}

void CourseReadyAlertView::init() {
    ui::View::init();
    setBackgroundColor(ui::Color::black().withAlpha(0.7));
    image_ = ui::Button::create({0, 0, 84, 84});
    image_->setImageForState(BaseHelper::themeImageWithImageName("readyForClass"), ui::ControlStateNormal);
    image_->setUserInteractionEnabled(false);
    addSubview(image_);
    // A label passed in is shared, not copied: this styling changes it for its other holder too,
    // and text set there appears here.
    textLabel_->setTextColor(ui::Color::rgb255(150, 176, 93));
    textLabel_->setFont(ui::Font::systemFontOfSize(18));
    textLabel_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(textLabel_);
    closeButton_ = ui::Button::create({0, 0, 30, 30});
    closeButton_->setImageForState(BaseHelper::themeImageWithImageName("closeView"), ui::ControlStateNormal);
    // The button belongs to this view and keeps the handler, so a strong pointer here would form a
    // cycle and the view would never be freed.
    std::weak_ptr<CourseReadyAlertView> weak = sharedAs<CourseReadyAlertView>();
    closeButton_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->closeView();
        },
        ui::ControlEventTouchUpInside);
    addSubview(closeButton_);
}

void CourseReadyAlertView::layoutSubviews() {
    ui::View::layoutSubviews();
    const ui::Float w = bounds().size.width;
    const ui::Float h = bounds().size.height;
    closeButton_->setFrame({w - 8 - 30, 8, 30, 30});
    image_->setFrame({(w - 84) / 2, 29, 84, 84});
    textLabel_->setFrame({0, h - 40 - 20, w, 20});
}

void CourseReadyAlertView::showView(const std::shared_ptr<ui::View>& view) {
    if (!view || superview() == view) return;
    if (superview()) removeFromSuperview();
    view->addSubview(sharedView());
    // Pinned to the left and bottom edges of the view: the margins to the right and top grow.
    const ui::Float h = view->bounds().size.height;
    // In a host 768 high the top is 768 - 60 - 188 = 520.
    setFrame({kLeft, h - kBottom - kHeight, kWidth, kHeight});
    setAutoresizingMask(ui::ViewAutoresizingFlexibleRightMargin | ui::ViewAutoresizingFlexibleTopMargin);
}

void CourseReadyAlertView::closeView() {
    if (superview()) removeFromSuperview();
}

}  // namespace kvr
