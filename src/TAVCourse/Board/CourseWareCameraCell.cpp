/*
 * Shows one add button in the cell and passes its tap on to the delegate. init only clears the
 * backgrounds, so the button appears once setCamera has run. A tap goes through pickImage to the
 * delegate, and is dropped if that is gone.
 */
#include "TAVCourse/Board/CourseWareCameraCell.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"

namespace kvr {

void CourseWareCameraCell::init() {
    CollectionViewCell::init();
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());
}

void CourseWareCameraCell::setCamera() {
    const ui::Rect all = contentView()->bounds();
    if (!cameraButton_) {
        cameraButton_ = ui::Button::create();
        cameraButton_->setImageForState(BaseHelper::themeImageWithImageName("add_picture"), ui::ControlStateNormal);
        // The cell owns the button, so a strong pointer in its action would keep both alive for
        // good.
        std::weak_ptr<CourseWareCameraCell> weak = sharedAs<CourseWareCameraCell>();
        cameraButton_->addTargetActionForControlEvents(
            [weak](ui::Control& sender) {
                auto self = weak.lock();
                if (auto* button = dynamic_cast<ui::Button*>(&sender); self && button) self->pickImage(*button);
            },
            ui::ControlEventTouchUpInside);
        contentView()->addSubview(cameraButton_);
    }
    // Outside the creation branch, so each call refits the button: a 200 wide cell puts it at x =
    // 40.
    cameraButton_->setFrame(ui::Rect((all.size.width - kButtonWidth) / 2, 0, kButtonWidth, all.size.height));
}

void CourseWareCameraCell::pickImage(ui::Button&) {
    if (auto d = delegate_.lock()) d->pickImageWithCamera();
}

}  // namespace kvr
