/*
 * Builds a row around a single button and passes its taps to the delegate. init creates the
 * button, gives the cell its size and runs the layout once by hand; later passes recompute the
 * button's frame from the content view. A tap with no living delegate does nothing.
 */
#include "TAVCourse/Home/RecenetCourseHaveMoreCell.h"

#include <algorithm>

#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "TAVCourse/Home/CourseHomeCellStyle.h"

namespace kvr {

void RecenetCourseHaveMoreCell::init() {
    TableViewCell::init();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    moreButton_ = ui::Button::create();
    const std::string title = "更多课程\u2026";
    // The same text and colour in both states keep the title from changing while the button is
    // pressed.
    for (auto state : {ui::ControlStateNormal, ui::ControlStateHighlighted}) {
        moreButton_->setTitleForState(title, state);
        moreButton_->setTitleColorForState(ThemeColorHelper::currentThemeColor(), state);
    }
    moreButton_->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(14));
    moreButton_->setBackgroundColor(ui::Color::whiteColor());
    moreButton_->layer()->setCornerRadius(8);
    if (CourseHomeCellStyle::isPad()) {
        moreButton_->layer()->setBorderWidth(1);
        moreButton_->layer()->setBorderColor(ThemeColorHelper::separatorColorForCell());
    }
    moreButton_->addTargetActionForControlEvents(this, [this](ui::Control&) { moreButtonClicked(); },
                                                 ui::ControlEventTouchUpInside);
    contentView()->addSubview(moreButton_);
    ui::Rect frame = this->frame();
    frame.size = ui::Size(CourseHomeCellStyle::listWidth(), kRowHeight);
    setFrame(frame);
    // Has to come after the button is created, since layoutSubviews dereferences moreButton_.
    layoutSubviews();
}

void RecenetCourseHaveMoreCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const ui::Float margin = CourseHomeCellStyle::pick(25, 10);
    const ui::Rect content = contentView()->bounds();
    // With a margin of 10, a 375 by 49 content area gives a 355 by 42 button with 6 left below it.
    // The max calls keep a tiny row from producing negative sizes.
    moreButton_->setFrame(ui::Rect(margin, 1, std::max<ui::Float>(0, content.width() - 2 * margin),
                                   std::max<ui::Float>(0, content.height() - 7)));
}

void RecenetCourseHaveMoreCell::moreButtonClicked() {
    if (auto d = delegate()) d->cellMoreButtonClicked(*this);
}

}  // namespace kvr
