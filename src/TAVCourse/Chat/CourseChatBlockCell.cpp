/*
 * Shows a chat message as centred text in a grey pill. getCellSizeWithContent measures the text,
 * setModel takes the pill's size from the message, and layoutSubviews centres it in the row.
 */
#include "TAVCourse/Chat/CourseChatBlockCell.h"

#include <algorithm>

#include "Base/BaseHelper/BaseHelper.h"
#include "DataTransfer/CourseChat.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"

namespace kvr {

// A text 100 by 15 gives 112 by 33; setModel takes 10 off that height, leaving a pill of 23.
ui::Size CourseChatBlockCell::getCellSizeWithContent(const std::string& content) {
    const ui::Size s =
        BaseHelper::getSizeWithStringFontContentWidthContentHight(content, ui::Font::systemFontOfSize(12), 300, 50);
    return {s.width + 12, s.height + 18};
}

void CourseChatBlockCell::init() {
    TableViewCell::init();
    setBackgroundColor(ui::Color::clear());
    bgView_ = ui::View::create();
    bgView_->setBackgroundColor(ui::Color::rgb255(204, 205, 209));
    bgView_->layer()->setCornerRadius(5);
    contentLabel_ = ui::Label::create();
    contentLabel_->setFont(ui::Font::systemFontOfSize(12));
    contentLabel_->setTextColor(ui::Color::whiteColor());
    // Shrinks a text too wide for the pill instead of cutting it off.
    contentLabel_->setAdjustsFontSizeToFitWidth(true);
    contentLabel_->setTextAlignment(ui::TextAlignment::Center);
    bgView_->addSubview(contentLabel_);
    contentView()->addSubview(bgView_);
}

void CourseChatBlockCell::setModel(const std::shared_ptr<CourseChat>& chat) {
    if (!chat) return;
    contentLabel_->setText(chat->content());
    // The height is held at 0 for a message whose cellHeight is below 10. The frames follow in
    // layoutSubviews, once the row's bounds are known.
    pill_ = {static_cast<ui::Float>(chat->cellWidth()), std::max<ui::Float>(0, chat->cellHeight() - 10)};
    setNeedsLayout();
}

void CourseChatBlockCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const ui::Rect b = contentView()->bounds();
    bgView_->setFrame({(b.size.width - pill_.width) / 2, (b.size.height - pill_.height) / 2, pill_.width, pill_.height});
    contentLabel_->setFrame({0, 0, pill_.width, pill_.height});
}

}  // namespace kvr
