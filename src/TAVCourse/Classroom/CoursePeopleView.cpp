/*
 * Builds a participant's views in code and places them by frames instead of constraints.
 * initWithRole fixes the role and then creates the head, the texts and the speaking overlay, in
 * that order, since the overlay goes inside the head. Later calls only change visibility, picture
 * and animation, while layoutSubviews recomputes the frames from the current width.
 */
#include "TAVCourse/Classroom/CoursePeopleView.h"

#include <vector>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/UIImageViewCategory.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace kvr {

std::shared_ptr<CoursePeopleView> CoursePeopleView::initWithRole(bool isTeacher) {
    auto view = ui::make<CoursePeopleView>(ui::Rect{});
    // The role must be set before initUI, which reads it to decide whether the praise badge is
    // hidden.
    view->isTeacher_ = isTeacher;
    view->initUI();
    view->initSpeakAnimationUI();
    view->setHideName(view->hideName_);
    return view;
}

void CoursePeopleView::initUI() {
    headImageView_ = ui::ImageView::create({0, 0, 90, 90});
    headImageView_->setBackgroundColor(ui::Color::black());
    // Half of the 90 point side makes a circle, and clipping cuts the overlay inside to the same
    // shape.
    headImageView_->layer()->setCornerRadius(45);
    headImageView_->setClipsToBounds(true);
    headImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    addSubview(headImageView_);

    nameLabel_ = ui::Label::create();
    nameLabel_->setText(kCoursePeoplePlaceholderName);
    nameLabel_->setFont(ui::Font::systemFontOfSize(18));
    nameLabel_->setTextColor(ui::Color::rgb255(136, 136, 136));
    nameLabel_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(nameLabel_);

    praiseButton_ = ui::Button::create();
    praiseButton_->setImageForState(BaseHelper::themeImageWithImageName("zan"), ui::ControlStateNormal);
    praiseButton_->setTitleForState("x2", ui::ControlStateNormal);
    praiseButton_->setTitleColorForState(ui::Color::rgb255(216, 176, 54), ui::ControlStateNormal);
    praiseButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(18));
    praiseButton_->setUserInteractionEnabled(false);
    praiseButton_->setHidden(isTeacher_);
    addSubview(praiseButton_);
}

void CoursePeopleView::initSpeakAnimationUI() {
    headMaskView_ = ui::View::create();
    headMaskView_->setBackgroundColor(ui::Color{0.098, 0.098, 0.098, 0.6});
    headImageView_->addSubview(headMaskView_);
    microPhoneImageView_ = ui::ImageView::create({0, 0, 50, 50});
    std::vector<std::shared_ptr<ui::Image>> frames;
    // A picture that is not found is left out, so the animation runs with the remaining frames.
    // With five of them each shows for 0.2 seconds.
    for (int i = 1; i <= 5; ++i)
        if (auto frame = BaseHelper::themeImageWithImageName("speaking.pics/default_" + std::to_string(i)))
            frames.push_back(frame);
    microPhoneImageView_->setAnimationImages(std::move(frames));
    microPhoneImageView_->setAnimationDuration(kCoursePeopleSpeakSeconds);
    // Zero means repeat until stopped.
    microPhoneImageView_->setAnimationRepeatCount(0);
    headMaskView_->addSubview(microPhoneImageView_);
}

// At a width of 120 the head starts at x 15. The microphone's 20 point margins centre its 50
// points in the 90 of the head.
void CoursePeopleView::layoutSubviews() {
    View::layoutSubviews();
    const ui::Float width = bounds().size.width;
    headImageView_->setFrame({(width - 90) / 2, 0, 90, 90});
    headMaskView_->setFrame(headImageView_->bounds());
    microPhoneImageView_->setFrame({20, 20, 50, 50});
    const ui::Rect line{0, 90 + 10, width, 22};
    nameLabel_->setFrame(line);
    praiseButton_->setFrame(line);
}

void CoursePeopleView::setHideName(bool hide) {
    hideName_ = hide;
    nameLabel_->setHidden(hide);
}

// Clearing first keeps the previous person's picture from staying up during the load. An empty
// address ends there, with the head left black.
void CoursePeopleView::setHeadImage(const std::string& url) {
    // The black background shows while it loads and when it fails.
    headImageView_->setImage(nullptr);
    if (url.empty()) return;
    UIImageViewCategory::setImageWithURLStr(headImageView_, url);
}

void CoursePeopleView::setSpeaking(bool speaking) {
    headMaskView_->setHidden(!speaking);
    if (speaking) {
        // Repeated calls while speaking leave the running animation alone, so it does not jump
        // back to its first frame.
        if (!microPhoneImageView_->isAnimating()) microPhoneImageView_->startAnimating();
    } else {
        microPhoneImageView_->stopAnimating();
    }
}

bool CoursePeopleView::isSpeaking() const { return !headMaskView_->isHidden() && microPhoneImageView_->isAnimating(); }

}  // namespace kvr
