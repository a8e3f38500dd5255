/*
 * Builds the welcome row once in init and places its views by hand in layoutSubviews, which
 * centres the text and puts a hairline at either side. The bundle name picks the sizes.
 * setFullScreen changes just the line width, and a layout pass turns that into frames.
 */
#include "TAVCourse/Chat/CourseChatWelcomeCell.h"

#include <algorithm>

#include "Platform/Foundation/Device.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"

namespace kvr {

void CourseChatWelcomeCell::init() {
    TableViewCell::init();
    setBackgroundColor(ui::Color::clear());
    // Only the tablet edition's bundle takes the larger sizes.
    pad_ = pf::Device::bundleName() == "KVRHD";
    lineWidth_ = pad_ ? 30 : 16;
    titleLabel_ = ui::Label::create();
    titleLabel_->setText(kWelcomeText);
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setAdjustsFontSizeToFitWidth(true);
    titleLabel_->setFont(ui::Font::systemFontOfSize(pad_ ? 14 : 12));
    titleLabel_->setTextColor(pad_ ? ui::Color::rgb255(221, 221, 221) : ui::Color::rgb255(204, 204, 204));
    leftLine_ = ui::View::create();
    rightLine_ = ui::View::create();
    for (auto& line : {leftLine_, rightLine_}) {
        line->setBackgroundColor(ui::Color::rgb255(204, 204, 204));
        contentView()->addSubview(line);
    }
    contentView()->addSubview(titleLabel_);
}

void CourseChatWelcomeCell::setFullScreen(bool on) {
    fullScreen_ = on;
    // The 30 and 16 repeat the widths set in init, so change both places together.
    const ui::Float width = on ? 0 : (pad_ ? 30 : 16);
    auto self = sharedAs<CourseChatWelcomeCell>();
    ui::View::animateWithDurationAnimations(0.25, [self, width] {
        // The layout is forced inside the block so that the new frames are animated;
        // setNeedsLayout alone would put it off.
        self->lineWidth_ = width;
        self->setNeedsLayout();
        self->layoutIfNeeded();
    });
}

void CourseChatWelcomeCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const ui::Rect b = contentView()->bounds();
    const ui::Float gap = pad_ ? 10 : 2;
    const ui::Size text = titleLabel_->sizeThatFits({b.size.width, b.size.height});
    // Text shrinks before the lines do. At width 300 with 16-point lines and gap 2 the limit is
    // 264; a 150-point text starts at 75, with lines at 57 and 227.
    const ui::Float textWidth = std::min(text.width, std::max<ui::Float>(0, b.size.width - 2 * (lineWidth_ + gap)));
    const ui::Float x = (b.size.width - textWidth) / 2;
    titleLabel_->setFrame({x, (b.size.height - text.height) / 2, textWidth, text.height});
    const ui::Float y = b.size.height / 2 - 0.25f;
    leftLine_->setFrame({std::max<ui::Float>(0, x - gap - lineWidth_), y, lineWidth_, 0.5});
    rightLine_->setFrame({x + textWidth + gap, y, lineWidth_, 0.5});
}

}  // namespace kvr
