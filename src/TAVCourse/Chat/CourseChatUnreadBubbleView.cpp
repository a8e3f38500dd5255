/*
 * Draws the unread count on a button and hides itself when nothing is unread. setNumber is the one
 * place where count, text and visibility change together, and init calls it with 0 so that the
 * bubble starts hidden. A tap goes through click, which clears the count before telling the
 * delegate.
 */
#include "TAVCourse/Chat/CourseChatUnreadBubbleView.h"

#include <string>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"

namespace kvr {

void CourseChatUnreadBubbleView::init() {
    Button::init();
    setBackgroundImageForState(BaseHelper::themeImageWithImageName("chatUnreadBubble"), ui::ControlStateNormal);
    lblNumber_ = ui::Label::create();
    lblNumber_->setTextColor(ui::Color::whiteColor());
    lblNumber_->setFont(ui::Font::systemFontOfSize(11));
    lblNumber_->setNumberOfLines(2);
    lblNumber_->setAdjustsFontSizeToFitWidth(true);
    lblNumber_->setTextAlignment(ui::TextAlignment::Center);
    lblNumber_->setUserInteractionEnabled(false);
    addSubview(lblNumber_);
    setNumber(0);
    // The button keeps this handler, so a strong capture would make it own itself and never be
    // freed.
    std::weak_ptr<CourseChatUnreadBubbleView> weak = sharedAs<CourseChatUnreadBubbleView>();
    addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->click();
        },
        ui::ControlEventTouchUpInside);
}

void CourseChatUnreadBubbleView::setNumber(std::int32_t number) {
    number_ = number;
    if (number < 1) {
        setHidden(true);
        lblNumber_->setText("");
        return;
    }
    setHidden(false);
    lblNumber_->setText(number > 99 ? std::string("99+") : std::to_string(number));
}

void CourseChatUnreadBubbleView::click() {
    setNumber(0);
    if (auto d = delegate()) d->courseChatUnreadBubbleClick();
}

void CourseChatUnreadBubbleView::layoutSubviews() {
    Button::layoutSubviews();
    const ui::Rect b = bounds();
    // The label covers the top 84 percent: 25.2 of a height of 30.
    lblNumber_->setFrame({0, 0, b.size.width, b.size.height * 0.84f});
}

}  // namespace kvr
