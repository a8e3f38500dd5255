/*
 * Builds a failure notice with a picture on the left and a column of text and retry button on the
 * right. init creates the views and wires the button to the delegate; layoutSubviews then computes
 * the frames from the view's size, the picture's proportions and the measured text height.
 */
#include "TAVCourse/Board/CourseWareLoadError.h"

#include <algorithm>
#include <string>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "TAVCourse/Board/CourseWareLoadingView.h"

namespace kvr {

void CourseWareLoadError::init() {
    View::init();
    const bool large = CourseWareLoadingView::isLargeBundle();
    logoView_ = ui::ImageView::create();
    logoView_->setImage(BaseHelper::themeImageWithImageName("course_load_fail"));
    addSubview(logoView_);
    rightView_ = ui::View::create();
    addSubview(rightView_);
    contentLabel_ = ui::Label::create();
    contentLabel_->setText("课件加载失败");
    contentLabel_->setTextColor(ui::Color::rgb255(221, 221, 221));
    contentLabel_->setFont(ui::Font::systemFontOfSize(large ? 20 : 14));
    rightView_->addSubview(contentLabel_);
    const ui::Color orange = ui::Color::rgb255(228, 126, 17);
    actionButton_ = ui::Button::create();
    actionButton_->setTitleForState(std::string("重试"), ui::ControlStateNormal);
    actionButton_->setTitleColorForState(orange, ui::ControlStateNormal);
    actionButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(large ? 16 : 13));
    actionButton_->layer()->setBorderWidth(1);
    actionButton_->layer()->setBorderColor(orange);
    actionButton_->layer()->setCornerRadius(5);
    // The view owns the button through rightView_, so the action holds the view weakly to avoid a
    // cycle.
    std::weak_ptr<CourseWareLoadError> weakSelf = sharedAs<CourseWareLoadError>();
    actionButton_->addTargetActionForControlEvents(
        [weakSelf](ui::Control&) {
            auto self = weakSelf.lock();
            if (!self) return;
            // The delegate is looked up at each tap, so it may be set after init or be gone
            // already.
            if (auto owner = self->delegate()) owner->courseWareLoadErrorClick();
        },
        ui::ControlEventTouchUpInside);
    rightView_->addSubview(actionButton_);
}

void CourseWareLoadError::layoutSubviews() {
    View::layoutSubviews();
    const ui::Size size = bounds().size;
    // Without a usable picture the logo area is a square as high as the view; the height check
    // also prevents a division by zero.
    ui::Float logoWidth = size.height;
    if (auto image = logoView_->image(); image && image->size().height > 0) {
        logoWidth = size.height * image->size().width / image->size().height;
    }
    logoView_->setFrame({0, 0, logoWidth, size.height});
    const ui::Float columnWidth = std::max<ui::Float>(0, size.width - logoWidth - 10);
    // The huge height leaves the text free to wrap to as many lines as the width needs.
    const ui::Float labelHeight = contentLabel_->sizeThatFits({columnWidth, 1e6}).height;
    const ui::Float buttonHeight = columnWidth / 3;
    // Top margin, text, gap, button. In a 260 x 100 view with a square picture the column is 150
    // wide and the button 50 high; with 20 high text the column is 100 high, so it starts at y = 0
    // and the button at 50.
    const ui::Float columnHeight = 20 + labelHeight + 10 + buttonHeight;
    rightView_->setFrame({logoWidth + 10, (size.height - columnHeight) / 2, columnWidth, columnHeight});
    contentLabel_->setFrame({5, 20, std::max<ui::Float>(0, columnWidth - 10), labelHeight});
    actionButton_->setFrame({0, columnHeight - buttonHeight, columnWidth, buttonHeight});
}

}  // namespace kvr
