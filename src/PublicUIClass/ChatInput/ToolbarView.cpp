/*
 * Builds a bar with a camera button, a text field and a record button, and places them by the
 * bar's current size. init creates the controls once through initUI; layoutSubviews then sets
 * their frames on each pass. Taps go from the buttons' closures to cameraAction and sendAction.
 */
#include "PublicUIClass/ChatInput/ToolbarView.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/ViewController.h"
#include "PublicUIClass/Buttons/CustomButton.h"

namespace kvr {

void ToolbarView::init() {
    View::init();
    initUI();
}

void ToolbarView::initUI() {
    setBackgroundColor(ui::Color::white(0.933, 1));
    // The bar owns the buttons and they hold these closures, so a strong pointer here would form a
    // cycle and keep the bar alive.
    std::weak_ptr<ToolbarView> weak = sharedAs<ToolbarView>();
    cameraButton_ = CustomButton::buttonWithFrameTypeAction({}, 0, [weak]() {
        if (auto self = weak.lock()) self->cameraAction();
    });
    cameraButton_->setImageForState(BaseHelper::themeImageWithImageName("add-photo"), ui::ControlStateNormal);
    addSubview(cameraButton_);

    inputTextField_ = ui::TextField::create();
    inputTextField_->setPlaceholder("写一段话留作纪念吧");
    inputTextField_->setBackgroundColor(ui::Color::whiteColor());
    inputTextField_->setFont(ui::Font::systemFontOfSize(15));
    inputTextField_->setClipsToBounds(true);
    inputTextField_->layer()->setBorderWidth(1);
    inputTextField_->layer()->setBorderColor(ui::Color::rgba(0.773, 0.773, 0.769, 1));
    inputTextField_->layer()->setCornerRadius(4);
    addSubview(inputTextField_);

    recordButton_ = CustomButton::buttonWithFrameTypeAction({}, 0, [weak]() {
        if (auto self = weak.lock()) self->sendAction();
    });
    recordButton_->setTitleForState("记录", ui::ControlStateNormal);
    recordButton_->setBackgroundColor(ui::Color::rgba(0.235, 0.749, 0.996, 1));
    addSubview(recordButton_);
    // The controls start with empty frames; this call gives them their first real ones.
    layoutSubviews();
}

// Camera at (10, 10) 34 x 26; the record button 8 from the top and 10 from the right, 44
// wide; the field between them, 5 from the top and the bottom, 5 before the button.
void ToolbarView::layoutSubviews() {
    View::layoutSubviews();
    // A pass that comes before initUI has no controls to place.
    if (!cameraButton_) return;
    const ui::Size size = bounds().size;
    cameraButton_->setFrame({10, 10, 34, 26});
    recordButton_->setFrame({size.width - 54, 8, 44, std::max<ui::Float>(0, size.height - 16)});
    const ui::Float x = cameraButton_->frame().maxX() + 10;
    // At 320 wide, x is 54 and the button starts at 266, leaving the field 207; below 113 the
    // width is held at 0 instead of going negative.
    inputTextField_->setFrame({x, 5, std::max<ui::Float>(0, recordButton_->frame().minX() - 5 - x),
                               std::max<ui::Float>(0, size.height - 10)});
}

}  // namespace kvr
