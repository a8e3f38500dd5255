/*
 * Builds the row of a bookable course once and refills it for each model. init creates the views
 * and then ties them together, in that order because the constraints refer to the views. setModel
 * changes only the picture and the two texts, and the constraints derive the row's height from the
 * title. A tap goes through reserveBtnClicked to the delegate, which is handed the cell and can
 * read the course from model().
 */
#include "TAVCourse/Home/PreviewCourseCell.h"

#include <vector>

#include "Base/Screens/BaseViewController.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Theme/UIColorCategory.h"
#include "Base/Images/UIImageViewCategory.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "TAVCourse/Common/CourseWebAddress.h"
#include "TAVDatas/Model/SketchTAVModel.h"

namespace kvr {

void PreviewCourseCell::init() {
    TableViewCell::init();
    if (isPadDevice()) setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    initViews();
    addConstraints();
}

void PreviewCourseCell::initViews() {
    const bool pad = isPadDevice();
    backgroundImageView_ = ui::View::create();
    backgroundImageView_->setBackgroundColor(ui::Color::whiteColor());
    backgroundImageView_->layer()->setCornerRadius(6);
    contentView()->addSubview(backgroundImageView_);

    avatarImageView_ = ui::ImageView::create();
    backgroundImageView_->addSubview(avatarImageView_);

    courseTitleLbl_ = ui::Label::create();
    courseTitleLbl_->setNumberOfLines(2);
    courseTitleLbl_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    courseTitleLbl_->setFont(ui::Font::systemFontOfSize(pad ? 17 : 15));
    courseTitleLbl_->setTextColor(UIColorCategory::colorWithHexadecimal("444444"));
    backgroundImageView_->addSubview(courseTitleLbl_);

    descLbl_ = ui::Label::create();
    descLbl_->setNumberOfLines(1);
    descLbl_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    descLbl_->setFont(ui::Font::systemFontOfSize(pad ? 14 : 13));
    descLbl_->setTextColor(UIColorCategory::colorWithHexadecimal(pad ? "999999" : "bbbbbb"));
    backgroundImageView_->addSubview(descLbl_);

    reserveBtn_ = ui::Button::create();
    reserveBtn_->setBackgroundColor(UIColorCategory::colorWithHexadecimal("f08300"));
    reserveBtn_->setTitleForState("预约", ui::ControlStateNormal);
    reserveBtn_->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    reserveBtn_->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(13));
    reserveBtn_->layer()->setCornerRadius(6);
    // The cell owns the button and the button keeps this handler, so a strong pointer here would
    // close a cycle and the cell would never be freed. Once the cell is gone, lock() gives null
    // and the tap does nothing.
    std::weak_ptr<PreviewCourseCell> weak = sharedAs<PreviewCourseCell>();
    reserveBtn_->addTargetActionForControlEvents(
        this,
        [weak](ui::Control& sender) {
            auto self = weak.lock();
            if (auto* button = dynamic_cast<ui::Button*>(&sender); self && button) self->reserveBtnClicked(*button);
        },
        ui::ControlEventTouchUpInside);
    backgroundImageView_->addSubview(reserveBtn_);
}

// Title, description and margins form one chain from the card's top to its bottom, which fixes the
// height: on a phone a 36 high title gives 15 + 36 + 5 + 20 + 15 = 91, and the 10 below the card
// makes the row 101. Avatar and button are only centred, so they add nothing to it.
void PreviewCourseCell::addConstraints() {
    const bool pad = isPadDevice();
    const double side = pad ? 15 : 10;
    const double avatar = pad ? 60 : 50;
    const double vertical = pad ? 25 : 15;
    const auto& content = contentView();
    const auto& card = backgroundImageView_;
    // With the flag left on, a view's own frame would also be turned into constraints and clash
    // with those below.
    for (const auto& v : std::vector<std::shared_ptr<ui::View>>{card, avatarImageView_, courseTitleLbl_, descLbl_,
                                                                reserveBtn_})
        v->setTranslatesAutoresizingMaskIntoConstraints(false);
    // On a 375 wide phone row the card is 355 wide and the title runs from 10 + 50 + 10 = 70 to
    // 355 - 10 - 60 - 10 = 275.
    ui::LayoutConstraint::activateConstraints({
        card->topAnchor().constraintEqualToAnchor(content->topAnchor()),
        card->leftAnchor().constraintEqualToAnchorConstant(content->leftAnchor(), side),
        card->rightAnchor().constraintEqualToAnchorConstant(content->rightAnchor(), -side),
        card->bottomAnchor().constraintEqualToAnchorConstant(content->bottomAnchor(), -10),

        avatarImageView_->centerYAnchor().constraintEqualToAnchor(card->centerYAnchor()),
        avatarImageView_->leftAnchor().constraintEqualToAnchorConstant(card->leftAnchor(), side),
        avatarImageView_->widthAnchor().constraintEqualToConstant(avatar),
        avatarImageView_->heightAnchor().constraintEqualToConstant(avatar),

        courseTitleLbl_->topAnchor().constraintEqualToAnchorConstant(card->topAnchor(), vertical),
        courseTitleLbl_->leftAnchor().constraintEqualToAnchorConstant(avatarImageView_->rightAnchor(), 10),
        courseTitleLbl_->rightAnchor().constraintEqualToAnchorConstant(reserveBtn_->leftAnchor(), -10),

        descLbl_->leftAnchor().constraintEqualToAnchor(courseTitleLbl_->leftAnchor()),
        descLbl_->rightAnchor().constraintEqualToAnchor(courseTitleLbl_->rightAnchor()),
        descLbl_->topAnchor().constraintEqualToAnchorConstant(courseTitleLbl_->bottomAnchor(), 5),
        descLbl_->bottomAnchor().constraintEqualToAnchorConstant(card->bottomAnchor(), -vertical),
        descLbl_->heightAnchor().constraintEqualToConstant(20),

        reserveBtn_->rightAnchor().constraintEqualToAnchorConstant(card->rightAnchor(), -side),
        reserveBtn_->widthAnchor().constraintEqualToConstant(60),
        reserveBtn_->heightAnchor().constraintEqualToConstant(30),
        reserveBtn_->centerYAnchor().constraintEqualToAnchor(card->centerYAnchor()),
    });
}

// A null model is stored but leaves the old picture and texts in place. A missing title or
// subtitle becomes an empty text, so a reused cell does not show the previous course's words.
void PreviewCourseCell::setModel(const std::shared_ptr<SketchTAVModel>& model) {
    model_ = model;
    if (!model) return;
    // The circle is cut at the avatar's laid-out size.
    const double side = isPadDevice() ? 60 : 50;
    if (avatarImageView_->frame().size.width <= 0) avatarImageView_->setFrame(ui::Rect(0, 0, side, side));
    UIImageViewCategory::setCornerImageWithURLStrPlaceholderImage(avatarImageView_, courseWebAddress(model->teaHeadImg()),
                                                                  BaseHelper::themeImageWithImageName("person_head"));
    courseTitleLbl_->setText(model->title().value_or(""));
    descLbl_->setText(model->subTitle().value_or(""));
}

// Locking once keeps the delegate alive through both calls, and an unset or destroyed one makes
// the tap do nothing. The model is not checked here, so the delegate may receive a cell whose
// model() is null.
void PreviewCourseCell::reserveBtnClicked(ui::Button& button) {
    auto d = delegate_.lock();
    if (d && d->respondsToPreviewCourseCellReserveBtnClicked()) d->previewCourseCellReserveBtnClicked(*this, button);
}

}  // namespace kvr
