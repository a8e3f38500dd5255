/*
 * Slides a photo offer up from the bottom of a host view and passes the answer to a weakly held
 * delegate. showIn docks the panel with a height constraint of 0, and opening and closing only
 * animate that constraint's constant between 0 and the open height. The constraint is not stored:
 * it is looked up among the superview's constraints when needed, so an undocked panel can neither
 * open nor report itself open. Each of the three answers calls the delegate first and closes
 * afterwards, because closing clears the offered address.
 */
#include "TAVCourse/Board/CourseCommonAlertView.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "DataTransfer/LessonCommandSession.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageDownloader.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layout/LayoutAttribute.h"
#include "Platform/UI/Layout/LayoutConstraint.h"

namespace kvr {

namespace {

constexpr const char* kCourseCommonAlertStudentTips = "学生给您传了一张图片，是否接收并加载？";
constexpr const char* kCourseCommonAlertAssistantTips = "辅导员给您传了一张图片，是否接收并加载？";

std::shared_ptr<ui::Button> courseCommonAlertButton(const char* title, const ui::Color& background) {
    auto button = ui::Button::create();
    button->setTitleForState(title, ui::ControlStateNormal);
    button->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    button->setBackgroundColor(background);
    button->layer()->setCornerRadius(4);
    return button;
}

}  // namespace

void CourseCommonAlertView::init() {
    View::init();
    initUI();
    initContent();
    // The question's row reaches under the close button's corner.
    bringSubviewToFront(buttonClose_);
}

void CourseCommonAlertView::initUI() {
    setBackgroundColor(ui::Color::rgb255(58, 59, 60, 0.7));
    // Clipping is what hides the closed panel: at height 0 the subviews keep their full-size
    // frames, and without it they would be drawn outside the panel.
    setClipsToBounds(true);
    // The buttons belong to the panel and own their handlers, so a strong capture would keep the
    // panel alive through its own children. Each tap locks the weak pointer and does nothing once
    // the panel is gone.
    std::weak_ptr<CourseCommonAlertView> weak = sharedAs<CourseCommonAlertView>();
    auto on = [weak](void (CourseCommonAlertView::*action)()) {
        return [weak, action](ui::Control&) {
            if (auto self = weak.lock()) ((*self).*action)();
        };
    };
    buttonClose_ = ui::Button::create();
    buttonClose_->setImageForState(BaseHelper::themeImageWithImageName("closeView"), ui::ControlStateNormal);
    buttonClose_->addTargetActionForControlEvents(this, on(&CourseCommonAlertView::actionClose),
                                                  ui::ControlEventTouchUpInside);
    buttonLeft_ = courseCommonAlertButton("取消", ui::Color::rgb255(187, 187, 187));
    buttonLeft_->addTargetActionForControlEvents(this, on(&CourseCommonAlertView::actionLeft),
                                                 ui::ControlEventTouchUpInside);
    buttonRight_ = courseCommonAlertButton("接收", ui::Color::rgb255(150, 176, 93));
    buttonRight_->addTargetActionForControlEvents(this, on(&CourseCommonAlertView::actionRight),
                                                  ui::ControlEventTouchUpInside);
    addSubview(buttonClose_);
    addSubview(buttonLeft_);
    addSubview(buttonRight_);
}

void CourseCommonAlertView::initContent() {
    container_ = ui::View::create();
    imageView_ = ui::ImageView::create();
    imageView_->setBackgroundColor(ui::Color::white(0.5));
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    labelTips_ = ui::Label::create();
    labelTips_->setNumberOfLines(0);
    labelTips_->setFont(ui::Font::systemFontOfSize(16));
    labelTips_->setTextColor(ui::Color::whiteColor());
    // Placeholder question until a role is known; setImageUrl on its own leaves whichever question
    // was set last.
    labelTips_->setText(kCourseCommonAlertStudentTips);
    container_->addSubview(imageView_);
    container_->addSubview(labelTips_);
    addSubview(container_);
}

// The parts hang from the top edge (container, close button) or the bottom edge (the two
// buttons) of the open height, so the closing panel cuts them off from the top.
void CourseCommonAlertView::layoutSubviews() {
    View::layoutSubviews();
    const double width = bounds().size.width;
    const double height = bounds().size.height;
    buttonClose_->setFrame({width - 8 - 30, 8, 30, 30});
    const double containerWidth = width - 40;
    // The container's bottom is at 8 + 121 = 129, and at the open height of 188 the buttons start
    // at 188 - 15 - 44 = 129, so the two meet exactly. Changing the open height or the 121 needs a
    // change to the other.
    container_->setFrame({20, 8, containerWidth, 121});
    // thumbnail w, gap 5, question 50/19 w: together the container's width.
    const double thumb = (containerWidth - 5) / (1 + 50.0 / 19.0);
    // The thumbnail is a 4:3 box centred in the 121 high row. For a panel 300 wide the container
    // has 260, the thumbnail is 255 / 3.63, about 70.2 wide and 52.7 high, and the question gets
    // the remaining 184.8 or so.
    imageView_->setFrame({0, (121 - thumb * 0.75) / 2, thumb, thumb * 0.75});
    labelTips_->setFrame({thumb + 5, 0, containerWidth - thumb - 5, 121});
    buttonLeft_->setFrame({15, height - 15 - 44, 130, 44});
    buttonRight_->setFrame({width - 15 - 130, height - 15 - 44, 130, 44});
}

// Leaves the panel closed, with the last constraint at height 0; a null view leaves it where it
// was. The panel must be docked before an offer is set, or there is no constraint to open.
void CourseCommonAlertView::showIn(const std::shared_ptr<ui::View>& view) {
    if (!view) return;
    removeFromSuperview();
    view->addSubview(sharedView());
    setTranslatesAutoresizingMaskIntoConstraints(false);
    auto self = sharedView();
    using A = ui::LayoutAttribute;
    using R = ui::LayoutRelation;
    auto make = [&](A attribute, const std::shared_ptr<ui::View>& other, A otherAttribute, double constant) {
        return ui::LayoutConstraint::constraintWithItemAttributeRelatedByToItemAttributeMultiplierConstant(
            self, attribute, R::Equal, other, otherAttribute, 1, constant);
    };
    view->addConstraints({make(A::Left, view, A::Left, 90), make(A::Width, nullptr, A::NotAnAttribute, 300),
                          make(A::Bottom, view, A::Bottom, 0), make(A::Height, nullptr, A::NotAnAttribute, 0)});
    // Settles the closed position at once, so that the first opening animates from the bottom edge
    // and not from an earlier frame.
    view->layoutIfNeeded();
}

// Null while the panel has no superview; callers treat that as closed.
std::shared_ptr<ui::LayoutConstraint> CourseCommonAlertView::heightConstraint() const {
    auto parent = superview();
    if (!parent) return nullptr;
    return ui::LayoutConstraint::constraintWithFirstItemAttributeInConstraints(this, ui::LayoutAttribute::Height,
                                                                              parent->constraints());
}

// Reads the constraint's constant, which is the target height, not how far an animation has got.
bool CourseCommonAlertView::isOpen() const {
    auto height = heightConstraint();
    return height && height->constant() > 0;
}

// Any role other than 3 gets the student's question. The text is set first because setImageUrl
// opens the panel.
void CourseCommonAlertView::setImageUrlAndRole(const std::string& url, std::int64_t role) {
    labelTips_->setText(role == 3 ? kCourseCommonAlertAssistantTips : kCourseCommonAlertStudentTips);
    setImageUrl(url);
}

void CourseCommonAlertView::setImageUrl(const std::string& url) {
    // Kept even when the picture may not be fetched. In that case the loader gets an empty
    // address, but the panel still opens and the question can still be answered.
    imageUrl_ = url;
    // The address comes from a peer: only https pictures on the service's hosts load.
    const bool fetchable = LessonCommandSession::shareInstance()->isFetchableImageUrl(url);
    ui::ImageDownloader::setImageWithURLPlaceholderImageOptionsCompleted(imageView_, fetchable ? url : std::string(),
                                                                         nullptr);
    showAnimate();
}

void CourseCommonAlertView::animateToHeight(double value) {
    auto height = heightConstraint();
    auto parent = superview();
    if (!height || !parent) return;
    std::weak_ptr<ui::View> weakParent = parent;
    // The layout pass inside the block is what makes the new constant move the frames as part of
    // the animation. The parent is captured weakly, so a pending animation does not prolong its
    // life.
    ui::View::animateWithDurationAnimations(0.25, [height, weakParent, value] {
        height->setConstant(value);
        if (auto p = weakParent.lock()) p->layoutIfNeeded();
    });
}

void CourseCommonAlertView::showAnimate() { animateToHeight(kCourseCommonAlertOpenHeight); }

void CourseCommonAlertView::close() {
    // Cleared even if the panel is not docked and nothing can be animated.
    imageUrl_.clear();
    animateToHeight(0);
}

// Without a delegate the tap still closes the panel. The same holds for the other two answers.
void CourseCommonAlertView::actionLeft() {
    if (auto d = delegate()) d->courseCommonAlertViewActionLeft();
    close();
}

void CourseCommonAlertView::actionRight() {
    if (auto d = delegate()) d->courseCommonAlertViewActionRight();
    close();
}

void CourseCommonAlertView::actionClose() {
    if (auto d = delegate())
        d->courseCommonAlertViewActionCloseWithResultPageId(CourseCommonAlertViewDelegate::kCourseCommonAlertRefusedResult,
                                                            CourseCommonAlertViewDelegate::kCourseCommonAlertNoPage);
    close();
}

}  // namespace kvr
