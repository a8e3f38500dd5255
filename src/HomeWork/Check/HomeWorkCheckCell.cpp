/*
 * Lays out one page of answer checking and adapts it to the answer it is given. initUI builds the
 * scroll view, picture, text and button once; setAnswerModel then swaps the constraint that hangs
 * the text from the picture or from the top. When the picture has loaded, its real proportions
 * replace a provisional ratio and the scroll height is recomputed. Width changes arrive through
 * layoutSubviews, which adjusts two stored constraints instead of rebuilding the layout. Picture
 * and button taps are passed to a weakly held delegate.
 */
#include "HomeWork/Check/HomeWorkCheckCell.h"

#include <algorithm>

#include "Base/Theme/ThemeColorHelper.h"
#include "HomeWork/Detail/HomeworkPictureAddress.h"
#include "Platform/Foundation/Device.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "TAVDatas/Model/AnswerItemModel.h"

namespace kvr {

using ui::LayoutAttribute;
using ui::LayoutConstraint;
using ui::LayoutRelation;

namespace {

// Makes a constraint a = b * multiplier + constant. With a null b and NotAnAttribute, the constant
// alone fixes a's size.
std::shared_ptr<LayoutConstraint> checkCellConstraint(const std::shared_ptr<ui::View>& a, LayoutAttribute aa,
                                                      const std::shared_ptr<ui::View>& b, LayoutAttribute ba,
                                                      double multiplier, double constant) {
    return LayoutConstraint::constraintWithItemAttributeRelatedByToItemAttributeMultiplierConstant(
        a, aa, LayoutRelation::Equal, b, ba, multiplier, constant);
}

ui::Float checkCellScreenWidth() { return ui::Screen::mainScreen().bounds().size.width; }

// The list column beside the checking (360) and its margin (70); the picture's side margins.
constexpr ui::Float kCheckCellBeside = 430;
constexpr ui::Float kCheckCellMargins = 60;

}  // namespace

ui::Float HomeWorkCheckCell::columnWidthForPageWidth(ui::Float pageWidth) {
    const ui::Float page = std::max<ui::Float>(0, pageWidth);
    // The list stands beside the checking only on a pad: a phone's page, at any width or
    // turn, is the column.
    if (pf::Device::idiom() != pf::DeviceIdiom::Pad) return page;
    // A pad screen 1024 wide leaves 594, so a 1024 page gets a column of 594 and a 500 page keeps
    // 500. A screen 480 wide leaves only 50, which is under the margins, so the page's own width
    // is used.
    const ui::Float column = checkCellScreenWidth() - kCheckCellBeside;
    // Only a screen with room for the column and its picture keeps the pad's width.
    if (column <= kCheckCellMargins) return page;
    return std::min(page, column);
}

void HomeWorkCheckCell::init() {
    ui::CollectionViewCell::init();
    initUI();
}

void HomeWorkCheckCell::initUI() {
    // A cell created with an empty frame starts from the screen's width; layoutSubviews corrects
    // it once the real width is known.
    const ui::Float column = columnWidthForPageWidth(bounds().size.width > 0 ? bounds().size.width : checkCellScreenWidth());
    auto content = contentView();
    scrollView_ = ui::ScrollView::create();
    scrollView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    content->addSubview(scrollView_);
    content->addConstraint(checkCellConstraint(scrollView_, LayoutAttribute::Top, content, LayoutAttribute::Top, 1, 0));
    content->addConstraint(checkCellConstraint(scrollView_, LayoutAttribute::Left, content, LayoutAttribute::Left, 1, 0));
    content->addConstraint(
        checkCellConstraint(scrollView_, LayoutAttribute::Bottom, content, LayoutAttribute::Bottom, 1, 0));
    // Kept as a member because fitColumnToWidth changes its constant later.
    columnWidth_ =
        checkCellConstraint(scrollView_, LayoutAttribute::Width, nullptr, LayoutAttribute::NotAnAttribute, 1, column);
    scrollView_->addConstraint(columnWidth_);

    imageView_ = HomeWorkImageView::create();
    imageView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    imageView_->setBackgroundColor(ui::Color::clear());
    // The cell owns the picture view, so it hands itself over only as a weak reference; the tap
    // handlers below do the same.
    imageView_->setDelegate(std::weak_ptr<HomeWorkImageViewDelegate>(sharedAs<HomeWorkCheckCell>()));
    std::weak_ptr<HomeWorkCheckCell> weak = sharedAs<HomeWorkCheckCell>();
    imageView_->addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->handleTapGesture();
    }));
    imageView_->setUserInteractionEnabled(true);
    scrollView_->addSubview(imageView_);

    label_ = ui::Label::create();
    label_->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Zero means no limit on lines, so long answers wrap and the height follows the text.
    label_->setNumberOfLines(0);
    label_->setFont(ui::Font::systemFontOfSize(16));
    label_->setTextColor(ui::Color::rgba(0.2, 0.2, 0.2, 1));
    scrollView_->addSubview(label_);

    buttonComment_ = ui::Button::create();
    buttonComment_->setTranslatesAutoresizingMaskIntoConstraints(false);
    buttonComment_->setTitleForState(kCommentTitle, ui::ControlStateNormal);
    buttonComment_->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    buttonComment_->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    buttonComment_->setBackgroundColor(ThemeColorHelper::currentThemeColor());
    buttonComment_->layer()->setCornerRadius(5);
    buttonComment_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->actionComment();
        },
        ui::ControlEventTouchUpInside);
    // Added after the picture view, so it lies over the picture and receives the taps on its own
    // area.
    scrollView_->addSubview(buttonComment_);

    auto sv = std::static_pointer_cast<ui::View>(scrollView_);
    auto pic = std::static_pointer_cast<ui::View>(imageView_);
    scrollView_->addConstraint(checkCellConstraint(pic, LayoutAttribute::Top, sv, LayoutAttribute::Top, 1, 30));
    scrollView_->addConstraint(checkCellConstraint(pic, LayoutAttribute::Left, sv, LayoutAttribute::Left, 1, 30));
    pictureWidth_ = checkCellConstraint(pic, LayoutAttribute::Width, nullptr, LayoutAttribute::NotAnAttribute, 1,
                                        std::max<ui::Float>(0, column - kCheckCellMargins));
    scrollView_->addConstraint(pictureWidth_);
    // A provisional 4:3 shape until the picture's size is known: a picture 534 wide starts 400.5
    // high.
    constraintHeight_ = checkCellConstraint(pic, LayoutAttribute::Height, pic, LayoutAttribute::Width, 0.75, 0);
    scrollView_->addConstraint(constraintHeight_);

    scrollView_->addConstraint(checkCellConstraint(label_, LayoutAttribute::Left, sv, LayoutAttribute::Left, 1, 30));
    scrollView_->addConstraint(checkCellConstraint(label_, LayoutAttribute::Width, pic, LayoutAttribute::Width, 1, 0));
    // The layout starts in the "with picture" form; setAnswerModel switches it when the answer has
    // none.
    scrollView_->addConstraints(constraintArrayWithImage());

    scrollView_->addConstraint(
        checkCellConstraint(buttonComment_, LayoutAttribute::Top, pic, LayoutAttribute::Top, 1, 10));
    scrollView_->addConstraint(
        checkCellConstraint(buttonComment_, LayoutAttribute::Right, pic, LayoutAttribute::Right, 1, -10));
    scrollView_->addConstraint(
        checkCellConstraint(buttonComment_, LayoutAttribute::Width, nullptr, LayoutAttribute::NotAnAttribute, 1, 80));
    scrollView_->addConstraint(
        checkCellConstraint(buttonComment_, LayoutAttribute::Height, nullptr, LayoutAttribute::NotAnAttribute, 1, 30));
}

// Built once and cached, because removing a constraint later needs the very object that was added.
// Call only after initUI has made the label and the picture view.
const std::vector<std::shared_ptr<LayoutConstraint>>& HomeWorkCheckCell::constraintArrayWithImage() {
    if (constraintArrayWithImage_.empty())
        constraintArrayWithImage_.push_back(
            checkCellConstraint(label_, LayoutAttribute::Top, imageView_, LayoutAttribute::Bottom, 1, 30));
    return constraintArrayWithImage_;
}

const std::vector<std::shared_ptr<LayoutConstraint>>& HomeWorkCheckCell::constraintArrayWithOutImage() {
    if (constraintArrayWithOutImage_.empty())
        constraintArrayWithOutImage_.push_back(
            checkCellConstraint(label_, LayoutAttribute::Top, scrollView_, LayoutAttribute::Top, 1, 30));
    return constraintArrayWithOutImage_;
}

// The annotated picture wins over the answer's own. If neither address passes the check, the
// result is empty and the cell is laid out without a picture.
std::optional<std::string> HomeWorkCheckCell::shownAddressOf(const AnswerItemModel& answer) {
    // An address of another host counts as none: the rule of every homework picture.
    if (auto remark = HomeworkPictureAddress::showable(answer.remarkPicUrl())) return remark;
    return HomeworkPictureAddress::showable(answer.picUrl());
}

bool HomeWorkCheckCell::hasPicture() const { return answerModel_ && shownAddressOf(*answerModel_); }

// Can be called repeatedly, for a reused cell or after the same answer gained an annotation. A
// null model hides the picture and the button and clears the text.
void HomeWorkCheckCell::setAnswerModel(const std::shared_ptr<AnswerItemModel>& answerModel) {
    answerModel_ = answerModel;
    const auto address = answerModel ? shownAddressOf(*answerModel) : std::nullopt;
    const bool shown = address.has_value();
    if (shown) imageView_->setUrl(address);
    // The opposite set is removed before the wanted one is added, so the label never has two
    // competing top constraints, one from the picture and one from the scroll view.
    if (shown) {
        scrollView_->removeConstraints(constraintArrayWithOutImage());
        scrollView_->addConstraints(constraintArrayWithImage());
    } else {
        scrollView_->removeConstraints(constraintArrayWithImage());
        scrollView_->addConstraints(constraintArrayWithOutImage());
    }
    imageView_->setHidden(!shown);
    buttonComment_->setHidden(!shown);
    label_->setText(answerModel ? answerModel->picDesc().value_or("") : "");
}

void HomeWorkCheckCell::homeWorkImageLoadCompleted() {
    auto image = imageView_->image();
    // An absent image or a zero dimension keeps the previous ratio, which also avoids a division
    // by zero below.
    if (!image || image->size().width <= 0 || image->size().height <= 0) return;
    // The ratio is the multiplier chosen at creation, so a new constraint takes the old one's
    // place. An 800 by 1200 image gives 1.5, making a 534 wide picture 801 high.
    scrollView_->removeConstraint(constraintHeight_);
    constraintHeight_ = checkCellConstraint(imageView_, LayoutAttribute::Height, imageView_, LayoutAttribute::Width,
                                            image->size().height / image->size().width, 0);
    scrollView_->addConstraint(constraintHeight_);
    resetScrollerViewContentSize();
}

void HomeWorkCheckCell::fitColumnToWidth(ui::Float pageWidth) {
    const ui::Float column = columnWidthForPageWidth(pageWidth);
    // Both constants change together to keep the picture 60 narrower than the column: 594 goes
    // with 534. Below 60 the picture's width stops at 0.
    columnWidth_->setConstant(column);
    pictureWidth_->setConstant(std::max<ui::Float>(0, column - kCheckCellMargins));
}

ui::Float HomeWorkCheckCell::pictureWidth() const { return pictureWidth_->constant(); }

void HomeWorkCheckCell::layoutSubviews() {
    // Runs before the base class lays out, so this same pass already uses the new widths. A zero
    // width is ignored and the last good one stays.
    if (bounds().size.width > 0) fitColumnToWidth(bounds().size.width);
    ui::CollectionViewCell::layoutSubviews();
}

void HomeWorkCheckCell::resetScrollerViewContentSize() {
    // The wrapping width has to be set before layoutIfNeeded, since the label's height read
    // afterwards depends on it.
    label_->setPreferredMaxLayoutWidth(scrollView_->bounds().size.width - 60);
    layoutIfNeeded();
    const ui::Float labelHeight = label_->frame().size.height;
    // Counts the gaps of 30 above, between and below: a picture 400 high with a text of 40 gives
    // 530, the text alone 100.
    const ui::Float height = hasPicture() ? imageView_->frame().size.height + 30 + 30 + labelHeight + 30
                                          : 30 + labelHeight + 30;
    // The picture's width is less than the column's, so the content scrolls only up and down.
    scrollView_->setContentSize({pictureWidth(), height});
}

void HomeWorkCheckCell::actionComment() {
    // Passes on whatever model the cell holds, including null if none was set; without a living
    // delegate the tap does nothing.
    if (auto d = delegate()) d->homeWorkCheckCellComment(answerModel_);
}

void HomeWorkCheckCell::handleTapGesture() {
    if (auto d = delegate()) d->homeWorkCheckCellImageClick();
}

}  // namespace kvr
