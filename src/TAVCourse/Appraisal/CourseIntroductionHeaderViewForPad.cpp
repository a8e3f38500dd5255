/*
 * Builds the header's four views and places them from the right edge inwards: the teacher's name
 * and avatar have fixed sizes, and the course texts get the width left over. createViews must have
 * run before the first layout, since layoutSubviews uses the views without checking them. The
 * course name's measured height in turn decides where the time goes.
 */
#include "TAVCourse/Appraisal/CourseIntroductionHeaderViewForPad.h"

#include <algorithm>
#include <cmath>

#include "Base/Theme/UIColorCategory.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace kvr {

namespace {
constexpr ui::Float kHeaderAvatarSize = 40;
constexpr ui::Float kHeaderNameWidth = 50, kHeaderNameHeight = 30;
}  // namespace

void CourseIntroductionHeaderViewForPad::createViews() {
    setBackgroundColor(ui::Color::whiteColor());
    courseNameLbl_ = ui::Label::create();
    courseNameLbl_->setNumberOfLines(2);
    courseNameLbl_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    courseNameLbl_->setFont(ui::Font::systemFontOfSize(16));
    courseNameLbl_->setTextColor(UIColorCategory::colorWithHexadecimal("333333"));
    teacherAvatarImageView_ = ui::ImageView::create();
    teacherAvatarImageView_->setClipsToBounds(true);
    // Half of kHeaderAvatarSize, so with the clipping the square picture shows as a circle; change
    // the two together.
    teacherAvatarImageView_->layer()->setCornerRadius(20);
    teacherNameLbl_ = ui::Label::create();
    teacherNameLbl_->setFont(ui::Font::systemFontOfSize(14));
    teacherNameLbl_->setTextColor(UIColorCategory::colorWithHexadecimal("333333"));
    timeLbl_ = ui::Label::create();
    timeLbl_->setFont(ui::Font::systemFontOfSize(14));
    timeLbl_->setTextColor(UIColorCategory::colorWithHexadecimal("888888"));
    addSubview(courseNameLbl_);
    addSubview(teacherAvatarImageView_);
    addSubview(teacherNameLbl_);
    addSubview(timeLbl_);
}

void CourseIntroductionHeaderViewForPad::layoutSubviews() {
    BaseView::layoutSubviews();
    const ui::Size size = bounds().size;
    // At a width of 600 nameX is 530, avatarX 480 and textWidth 450, which leaves 10 between the
    // columns.
    const ui::Float nameX = size.width - 20 - kHeaderNameWidth;
    teacherNameLbl_->setFrame({nameX, (size.height - kHeaderNameHeight) / 2, kHeaderNameWidth, kHeaderNameHeight});
    const ui::Float avatarX = nameX - 10 - kHeaderAvatarSize;
    teacherAvatarImageView_->setFrame(
        {avatarX, (size.height - kHeaderAvatarSize) / 2, kHeaderAvatarSize, kHeaderAvatarSize});
    const ui::Float textWidth = std::max<ui::Float>(0, avatarX - 10 - 20);
    // The name takes the height of its one or two lines.
    const ui::Size fit = courseNameLbl_->sizeThatFits({textWidth, 1000});
    courseNameLbl_->setFrame({20, 30, textWidth, std::ceil(fit.height)});
    // Reads the frame just given to the course name, so the name must be placed first.
    timeLbl_->setFrame({20, courseNameLbl_->frame().maxY() + 10, textWidth, 20});
}

}  // namespace kvr
