/*
 * Draws a course as a rounded card with a picture, a title of up to two lines, a one-line
 * description and a booking button. Everything is placed by computed frames, and the title's
 * measured height drives the height of the card and of the cell itself. The views are built once
 * in init; each non-null model then refills them and runs the layout again. A tap on the button
 * goes to the delegate together with the cell.
 */
#include "TAVCourse/Cells/PreviewCourseCell.h"

#include <algorithm>
#include <cmath>

#include "Base/Helper/BaseHelper.h"
#include "Base/Helper/ThemeColorHelper.h"
#include "Base/UICategory/UIImageViewCategory.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "TAVCourse/Cells/CourseHomeCellStyle.h"
#include "TAVDatas/Model/SketchTAVModel.h"

namespace kvr {

void PreviewCourseCell::init() {
    TableViewCell::init();
    if (CourseHomeCellStyle::isPad()) setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    initViews();
}

// Creates the views in front-to-back dependency order: the card first, then its children. The
// layout call has to stay last because it dereferences all of them and measures the title with the
// font and line limit set here.
void PreviewCourseCell::initViews() {
    using CourseHomeCellStyle::hex;
    using CourseHomeCellStyle::pick;
    backgroundImageView_ = ui::View::create();
    backgroundImageView_->setBackgroundColor(ui::Color::whiteColor());
    backgroundImageView_->layer()->setCornerRadius(6);
    contentView()->addSubview(backgroundImageView_);

    avatarImageView_ = ui::ImageView::create(ui::Rect(0, 0, pick(60, 50), pick(60, 50)));
    avatarImageView_->setClipsToBounds(true);
    backgroundImageView_->addSubview(avatarImageView_);

    courseTitleLbl_ = ui::Label::create();
    courseTitleLbl_->setNumberOfLines(2);
    courseTitleLbl_->setFont(ui::Font::systemFontOfSize(pick(17, 15)));
    courseTitleLbl_->setTextColor(hex("444444"));
    backgroundImageView_->addSubview(courseTitleLbl_);

    descLbl_ = ui::Label::create();
    descLbl_->setNumberOfLines(1);
    descLbl_->setFont(ui::Font::systemFontOfSize(pick(14, 13)));
    descLbl_->setTextColor(hex(CourseHomeCellStyle::isPad() ? "999999" : "bbbbbb"));
    backgroundImageView_->addSubview(descLbl_);

    reserveBtn_ = ui::Button::create();
    reserveBtn_->setBackgroundColor(hex("f08300"));
    reserveBtn_->setTitleForState("预约", ui::ControlStateNormal);
    reserveBtn_->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    reserveBtn_->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(13));
    reserveBtn_->layer()->setCornerRadius(6);
    // The handler captures a plain pointer, since a shared one would form a cycle from cell to
    // button to handler and back. The cast holds because the handler is registered on this button
    // alone.
    reserveBtn_->addTargetActionForControlEvents(
        this, [this](ui::Control& c) { reserveBtnClicked(static_cast<ui::Button&>(c)); },
        ui::ControlEventTouchUpInside);
    backgroundImageView_->addSubview(reserveBtn_);
    addConstraints();
}

// Sets frames, not layout constraints, so it has to run again whenever the title changes. With a
// list width of 375, m 10, avatar 50 and top 15, the card is 355 wide, the title starts at 70, the
// button at 285 and the text gets 205. A title 18 high then gives a card of 15 + 18 + 5 + 20 + 15
// = 73 and a cell of 83.
void PreviewCourseCell::addConstraints() {
    using CourseHomeCellStyle::pick;
    const ui::Float listWidth = CourseHomeCellStyle::listWidth();
    const ui::Float m = pick(15, 10);
    const ui::Float cardWidth = std::max<ui::Float>(0, listWidth - 2 * m);
    const ui::Float avatar = pick(60, 50);
    const ui::Float titleX = m + avatar + 10;
    const ui::Float buttonX = cardWidth - m - 60;
    // Clamped because a narrow card leaves no room between picture and button, and a negative
    // width must not reach the label.
    const ui::Float textWidth = std::max<ui::Float>(0, buttonX - 10 - titleX);
    const ui::Float top = pick(25, 15);
    // The height of 1000 is just ample room; the two-line limit caps the result. Rounding up keeps
    // a fractional height from cutting into the last line.
    const ui::Float titleHeight = std::ceil(courseTitleLbl_->sizeThatFits(ui::Size(textWidth, 1000)).height);
    courseTitleLbl_->setFrame(ui::Rect(titleX, top, textWidth, titleHeight));
    descLbl_->setFrame(ui::Rect(titleX, top + titleHeight + 5, textWidth, 20));
    const ui::Float cardHeight = top + titleHeight + 5 + 20 + pick(25, 15);
    backgroundImageView_->setFrame(ui::Rect(m, 0, cardWidth, cardHeight));
    avatarImageView_->setFrame(ui::Rect(m, (cardHeight - avatar) / 2, avatar, avatar));
    reserveBtn_->setFrame(ui::Rect(buttonX, (cardHeight - 30) / 2, 60, 30));
    ui::Rect frame = this->frame();
    // The extra 10 points are the gap below the card. Only the size is replaced, so the cell keeps
    // its origin.
    frame.size = ui::Size(listWidth, cardHeight + 10);
    setFrame(frame);
}

void PreviewCourseCell::setModel(const std::shared_ptr<SketchTAVModel>& model) {
    model_ = model;
    // A null model is stored, but the views and the height stay as they were.
    if (!model) return;
    UIImageViewCategory::setCornerImageWithURLStrPlaceholderImage(avatarImageView_,
                                                                  CourseHomeCellStyle::webAddress(model->teaHeadImg()),
                                                                  BaseHelper::themeImageWithImageName("person_head"));
    // A missing title becomes an empty text, so a reused cell does not keep the previous course's
    // title.
    courseTitleLbl_->setText(model->title().value_or(""));
    descLbl_->setText(model->subTitle().value_or(""));
    // Has to follow the new title, whose height it measures.
    addConstraints();
}

void PreviewCourseCell::reserveBtnClicked(ui::Button& button) {
    if (auto d = delegate()) d->previewCourseCellReserveBtnClicked(*this, button);
}

}  // namespace kvr
