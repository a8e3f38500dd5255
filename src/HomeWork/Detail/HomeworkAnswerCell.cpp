/*
 * Builds the card's views and constraints once, at init, and then adapts them to each model by
 * changing three constraint constants instead of rebuilding the layout. Setting a model picks the
 * mark, the text and the picture source, collapses the picture column when there is nothing to
 * show, and finally works out the label's wrapping width from that result. Taps on the picture
 * travel through a weakly held cell to a weakly held delegate.
 */
#include "HomeWork/Detail/HomeworkAnswerCell.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Images/UIImageViewCategory.h"
#include "HomeWork/Detail/HomeworkPictureAddress.h"
#include "Platform/Foundation/Device.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "TAVDatas/Model/AnswerItemModel.h"

namespace kvr {

namespace {

bool answerCellIsPad() { return pf::Device::idiom() == pf::DeviceIdiom::Pad; }
ui::Float answerCellGap() { return answerCellIsPad() ? 20 : 10; }
ui::Float answerCellPicture() { return answerCellIsPad() ? 90 : 80; }

}  // namespace

// Values other than 1 to 3 give null, which the caller turns into an empty icon, so a reused row
// does not keep an earlier mark.
const char* HomeworkAnswerCell::markImageName(std::int64_t checked) {
    switch (checked) {
        case 1: return "/Homework/homework_detail_right";
        case 2: return "/Homework/homework_detail_error";
        case 3: return "/Homework/homework_detail_part_right";
        default: return nullptr;
    }
}

void HomeworkAnswerCell::init() {
    ui::TableViewCell::init();
    initUI();
}

void HomeworkAnswerCell::initUI() {
    const ui::Float gap = answerCellGap(), side = answerCellPicture();
    setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    contentView()->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    auto content = contentView();

    containerView_ = ui::View::create();
    containerView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    containerView_->setBackgroundColor(ui::Color::whiteColor());
    containerView_->layer()->setCornerRadius(8);
    // Keeps the picture and text inside the rounded corners.
    containerView_->setClipsToBounds(true);
    content->addSubview(containerView_);

    imgView_ = ui::ImageView::create();
    imgView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    imgView_->setUserInteractionEnabled(true);
    // The cell owns the image view, which keeps the recognizer and its closure, so a strong
    // capture here would form a cycle and the cell would never be freed.
    std::weak_ptr<HomeworkAnswerCell> weak = sharedAs<HomeworkAnswerCell>();
    imgView_->addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->imageTagGuest();
    }));
    containerView_->addSubview(imgView_);

    contentLabel_ = ui::Label::create();
    contentLabel_->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Zero lifts the line limit, so a long answer wraps instead of being cut.
    contentLabel_->setNumberOfLines(0);
    contentLabel_->setFont(ui::Font::systemFontOfSize(answerCellIsPad() ? 14 : 13));
    containerView_->addSubview(contentLabel_);

    // Placed by frame over the card's corner.
    iconView_ = ui::ImageView::create({0, 0, answerCellIsPad() ? 28.0 : 24.0, answerCellIsPad() ? 28.0 : 24.0});
    // A child of the content view, not of the clipping card, and added after it, so the mark is
    // drawn on top and its corner is not cut off.
    content->addSubview(iconView_);

    // These three are kept because setModelLoadingPicture changes their constants for every model.
    imgWidth_ = imgView_->widthAnchor().constraintEqualToConstant(side);
    imgHeight_ = imgView_->heightAnchor().constraintEqualToConstant(side);
    labelGap_ = contentLabel_->leftAnchor().constraintEqualToAnchorConstant(imgView_->rightAnchor(), gap);
    // The picture and the label each only set a lower bound on the card's height, so the taller
    // one decides it. On a phone a picture alone needs 10 + 80 + 10 for the card, plus 10 below
    // it, 110 in all.
    ui::LayoutConstraint::activateConstraints({
        containerView_->topAnchor().constraintEqualToAnchor(content->topAnchor()),
        containerView_->leftAnchor().constraintEqualToAnchor(content->leftAnchor()),
        containerView_->rightAnchor().constraintEqualToAnchor(content->rightAnchor()),
        containerView_->bottomAnchor().constraintEqualToAnchorConstant(content->bottomAnchor(), -gap),
        imgView_->topAnchor().constraintEqualToAnchorConstant(containerView_->topAnchor(), gap),
        imgView_->leftAnchor().constraintEqualToAnchorConstant(containerView_->leftAnchor(), gap),
        imgWidth_,
        imgHeight_,
        imgView_->bottomAnchor().constraintLessThanOrEqualToAnchorConstant(containerView_->bottomAnchor(), -gap),
        contentLabel_->topAnchor().constraintEqualToAnchorConstant(containerView_->topAnchor(), gap),
        labelGap_,
        contentLabel_->rightAnchor().constraintEqualToAnchorConstant(containerView_->rightAnchor(), -gap),
        contentLabel_->bottomAnchor().constraintLessThanOrEqualToAnchorConstant(containerView_->bottomAnchor(), -gap),
    });
}

// Accepts a null model, which leaves the mark, text and picture empty.
void HomeworkAnswerCell::setModelLoadingPicture(const std::shared_ptr<AnswerItemModel>& model, bool loadPicture) {
    model_ = model;
    const ui::Float gap = answerCellGap(), side = answerCellPicture();
    const char* mark = model ? markImageName(model->checked()) : nullptr;
    iconView_->setImage(mark ? BaseHelper::themeImageWithImageName(mark) : nullptr);
    // Restores the full column first, since the row may last have shown an answer without a
    // picture, which set these constants to 0.
    imgWidth_->setConstant(side);
    imgHeight_->setConstant(side);
    labelGap_->setConstant(gap);
    contentLabel_->setText(model ? model->picDesc().value_or("") : "");

    const auto address = HomeworkPictureAddress::showable(model ? model->showPicUrl() : std::nullopt);
    // A showable address wins over a local picture, which is used only when there is no such
    // address.
    if (!address) {
        if (model && model->image()) {
            imgView_->setImage(model->image());
            hasPicture_ = true;
        } else {
            imgView_->setImage(nullptr);
            // With all three at 0 the label starts one gap from the card's edge, where the picture
            // would have begun.
            imgWidth_->setConstant(0);
            imgHeight_->setConstant(0);
            labelGap_->setConstant(0);
            hasPicture_ = false;
        }
    } else if (loadPicture) {
        // Falls back to the full address when no thumbnail address can be derived.
        UIImageViewCategory::setImageWithURLStrPlaceholderImageFailImageBgColorSelfSizePlaceImgEdgeFailImgEdge(
            imgView_, BaseHelper::getThumImageUrlWithType(address, 4).value_or(*address),
            BaseHelper::themeImageWithImageName("loading_bg_img"), BaseHelper::themeImageWithImageName("loadImage_fail"),
            ThemeColorHelper::bgColor_F1(), {side, side}, ui::EdgeInsets{}, ui::EdgeInsets{23, 20, 23, 20});
        hasPicture_ = true;
    } else {
        // Nothing is loaded and the image view is left as it was, but the column keeps its size,
        // so the measured height matches that of the loading row.
        hasPicture_ = true;
    }
    // The label wraps before it is laid out.
    ui::Float width = ui::Screen::mainScreen().bounds().size.width;
    if (answerCellIsPad()) width -= 360 + 70;
    width -= answerCellIsPad() ? 60 : 20;
    // Must mirror the horizontal constraints: three gaps and the picture, or just the two outer
    // gaps. On a phone 375 wide that leaves 375 - 20 - 110 = 245 with a picture and 375 - 20 - 20
    // = 335 without. If the two drift apart, the label's height is computed for the wrong width.
    width -= hasPicture_ ? 3 * gap + side : 2 * gap;
    contentLabel_->setPreferredMaxLayoutWidth(width);
}

void HomeworkAnswerCell::imageTagGuest() {
    // The delegate is held weakly, so a tap after it has gone does nothing.
    if (auto d = delegate()) d->imgClick(*this);
}

}  // namespace kvr
