/*
 * Draws a notice strip with a close button, sizes it and scrolls its text. setContentWithAnimate
 * puts the text into two equal labels, drops the cached sizes and hands over to
 * setIsFullScreenWithAnimate, which measures, rebuilds the first label's constraints, starts or
 * stops the timer and ends in resetHeight. In full screen the text stays on one line, and each
 * tick of a one-second timer reaches scrollLabel, which slides a line too wide for its container
 * or closes the strip when its time is up. Opening and closing work through a height constraint
 * that the superview holds.
 */
#include "TAVCourse/Chat/AnnouncementView_iPhone.h"

#include <limits>
#include <map>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/Emoji/Glyphet.h"

namespace kvr {

namespace {

// Both labels come from here, so they look the same when one stands in for the other. Font 14,
// spacing 5 and zero insets are repeated in announcementViewPhoneMeasure and have to change
// together, or the measured box no longer fits the text.
std::shared_ptr<Glyphet> announcementViewPhoneLabel() {
    auto label = Glyphet::create();
    label->setFont(ui::Font::systemFontOfSize(14));
    label->setTextColor(ui::Color::rgb255(139, 99, 50));
    label->setLineSpacing(5);
    label->setTextInsets(ui::EdgeInsets::zero());
    label->setNumberOfLines(0);
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    return label;
}

ui::Size announcementViewPhoneMeasure(ui::Float width, const std::string& text) {
    return Glyphet::sizeForLabelWidthWithEmojiTextTextFontLineSpacingTextInsets(
        width, text, ui::Font::systemFontOfSize(14), 5, ui::EdgeInsets::zero());
}

}  // namespace

// Ends the repeating timer with the strip; its callback holds a weak reference, so the timer does
// not keep the strip alive.
AnnouncementView_iPhone::~AnnouncementView_iPhone() {
    if (timerScroll_) timerScroll_->invalidate();
}

void AnnouncementView_iPhone::init() {
    View::init();
    setBackgroundColor(ui::Color::rgb255(253, 226, 173));
    setAlpha(0.9);
    // close() brings the strip to height 0 without hiding it; clipping is what makes the label and
    // the button disappear then.
    setClipsToBounds(true);
    container_ = ui::View::create();
    // Cuts the one-line text off at the container's edges, so a long line does not run on under
    // the close button.
    container_->setClipsToBounds(true);
    container_->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(container_);
    contentLb_ = announcementViewPhoneLabel();
    contentLbBak_ = announcementViewPhoneLabel();
    container_->addSubview(contentLb_);
    container_->addSubview(contentLbBak_);
    closeBtn_ = ui::Button::create();
    closeBtn_->setImageForState(BaseHelper::themeImageWithImageName("announce_close"), ui::ControlStateNormal);
    closeBtn_->setTranslatesAutoresizingMaskIntoConstraints(false);
    std::weak_ptr<AnnouncementView_iPhone> weak = sharedAs<AnnouncementView_iPhone>();
    closeBtn_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->close();
        },
        ui::ControlEventTouchUpInside);
    addSubview(closeBtn_);

    const std::map<std::string, double> metrics{{"btnSize", 44}};
    const std::map<std::string, std::shared_ptr<ui::View>> views{
        {"_container", container_}, {"_contentLb", contentLb_}, {"_contentLbBak", contentLbBak_}, {"_closeBtn", closeBtn_}};
    // The text area takes the width left between a margin of at most 10 and the 44 point button at
    // the right edge. Together these are the 54 that caculateSizeNormal subtracts.
    for (const char* format : {"|-(<=10)-[_container(>=0)][_closeBtn(btnSize)]|", "V:|[_container(>=0)]|",
                               "V:[_closeBtn(btnSize)]"})
        addConstraints(ui::LayoutConstraint::constraintsWithVisualFormatOptionsMetricsViews(format, 0, metrics, views));
    addConstraint(closeBtn_->centerYAnchor().constraintEqualToAnchor(centerYAnchor()));
    // The second label follows the first at a gap of at least 20 and shares its size and top, so
    // layoutContentLb has to place just the first.
    container_->addConstraints({
        contentLbBak_->leftAnchor().constraintGreaterThanOrEqualToAnchorConstant(contentLb_->rightAnchor(), 20),
        contentLbBak_->widthAnchor().constraintEqualToAnchor(contentLb_->widthAnchor()),
        contentLbBak_->heightAnchor().constraintEqualToAnchor(contentLb_->heightAnchor()),
        contentLbBak_->topAnchor().constraintEqualToAnchor(contentLb_->topAnchor()),
    });
}

// On a screen 375 points wide the text wraps at 375 - 54 = 321. The width comes from the screen,
// so it is known before layout but assumes a strip as wide as the screen.
ui::Size AnnouncementView_iPhone::caculateSizeNormal(const std::string& text) {
    return announcementViewPhoneMeasure(ui::Screen::mainScreen().bounds().size.width - 54, text);
}

ui::Size AnnouncementView_iPhone::caculateSizeForFullScreen(const std::string& text) {
    // Unbounded: one line, as wide as the text.
    return announcementViewPhoneMeasure(std::numeric_limits<ui::Float>::max(), text);
}

// A text 20 points high gives 6 + 20 + 6 = 32. The current mode's size has to be measured first;
// an empty one would give 12.
double AnnouncementView_iPhone::totalHeight() const {
    return 6 + (isFullScreen_ ? sizeFullScreen_.height : sizeNormal_.height) + 6;
}

void AnnouncementView_iPhone::setContentWithAnimate(const std::string& text, bool animate) {
    contentLbBak_->setHidden(true);
    content_ = text;
    const std::string shown = "【公告】" + text;
    contentLb_->setText(shown);
    contentLbBak_->setText(shown);
    // An empty size means not yet measured. Without this the new text would be laid out at the
    // size of the old one.
    sizeNormal_ = {};
    sizeFullScreen_ = {};
    // Has to be set before the next call, which ends in resetHeight; that keeps the height at 0
    // while isShow_ is false.
    isShow_ = true;
    setIsFullScreenWithAnimate(isFullScreen_, animate);
}

void AnnouncementView_iPhone::layoutContentLb(ui::Size size) {
    // The old set comes out first, since two fixed widths or heights on one label would contradict
    // each other. The fresh left constraint also puts a scrolled text back at 0.
    for (auto& c : contentLbLayout_) container_->removeConstraint(c);
    contentLbLayout_ = {
        contentLb_->leftAnchor().constraintEqualToAnchorConstant(container_->leftAnchor(), 0),
        contentLb_->topAnchor().constraintEqualToAnchorConstant(container_->topAnchor(), 6),
        contentLb_->widthAnchor().constraintEqualToConstant(size.width),
        contentLb_->heightAnchor().constraintEqualToConstant(size.height),
        // Holds the strip open to the text when the host's height constraint is "at most".
        container_->bottomAnchor().constraintGreaterThanOrEqualToAnchorConstant(contentLb_->bottomAnchor(), 6),
    };
    // Kept below required, so that a closed strip's height of 0 can win over the room the text
    // asks for.
    contentLbLayout_.back()->setPriority(ui::LayoutPriorityDefaultHigh);
    container_->addConstraints(contentLbLayout_);
}

void AnnouncementView_iPhone::setIsFullScreenWithAnimate(bool on, bool animate) {
    isFullScreen_ = on;
    // Measures what the label shows: content_ lacks the prefix and would come out too narrow.
    const std::string text = [this] {
        const auto& t = contentLb_->emojiText();
        if (const auto* plain = std::get_if<std::string>(&t)) return *plain;
        return std::string();
    }();
    if (on) {
        if (sizeFullScreen_ == ui::Size{}) sizeFullScreen_ = caculateSizeForFullScreen(text);
        layoutContentLb(sizeFullScreen_);
        startScroll();
    } else {
        stopScroll();
        if (sizeNormal_ == ui::Size{}) sizeNormal_ = caculateSizeNormal(text);
        layoutContentLb(sizeNormal_);
    }
    resetHeight(animate);
}

// Finds a height constraint among the superview's own; one installed elsewhere is not seen. The
// result may be null, so callers test it.
std::shared_ptr<ui::LayoutConstraint> AnnouncementView_iPhone::heightConstraint() const {
    auto parent = superview();
    if (!parent) return nullptr;
    return ui::LayoutConstraint::constraintWithFirstItemAttributeInConstraints(this, ui::LayoutAttribute::Height,
                                                                              parent->constraints());
}

void AnnouncementView_iPhone::resetHeight(bool animate) {
    if (auto height = heightConstraint()) height->setConstant(isShow_ ? totalHeight() : 0);
    auto parent = superview();
    if (!parent) return;
    std::weak_ptr<ui::View> weak = parent;
    if (animate)
        ui::View::animateWithDurationAnimations(0.25, [weak] {
            if (auto p = weak.lock()) p->layoutIfNeeded();
        });
    else
        parent->layoutIfNeeded();
}

void AnnouncementView_iPhone::close() {
    stopScroll();
    isShow_ = false;
    if (auto height = heightConstraint(); height && height->constant() != 0) height->setConstant(0);
    if (auto parent = superview()) parent->layoutIfNeeded();
}

void AnnouncementView_iPhone::startScroll() {
    if (timerScroll_) stopScroll();
    // Each start gives the strip its full time again, so new text or another switch to full screen
    // postpones the automatic close.
    nowTime_ = 0;
    // The timer holds the banner weakly: the banner's end stops it.
    std::weak_ptr<AnnouncementView_iPhone> weak = sharedAs<AnnouncementView_iPhone>();
    timerScroll_ = pf::Timer::scheduledTimerWithTimeInterval(1.0, true, [weak](pf::Timer&) {
        if (auto self = weak.lock()) self->scrollLabel();
    });
}

void AnnouncementView_iPhone::stopScroll() {
    if (timerScroll_) timerScroll_->invalidate();
    timerScroll_.reset();
    // A cancelled animation completes with finished false, and the completion in scrollLabel then
    // returns early; that is why isScrolling_ is cleared here.
    contentLb_->layer()->removeAllAnimations();
    isScrolling_ = false;
}

void AnnouncementView_iPhone::scrollLabel() {
    ++nowTime_;
    maxConstant_ = contentLb_->frame().size.width;
    // A pass that is under way is not cut short: the close waits for the first tick after it has
    // ended.
    if (nowTime_ > kAnnouncementViewPhoneTicksBeforeClose && !isScrolling_) {
        close();
        return;
    }
    // The width is 0 until the label has been laid out, and a line that fits its container stands
    // still.
    if (maxConstant_ <= 0 || isScrolling_ || contentLb_->frame().size.width <= container_->frame().size.width) return;
    // This is the left constraint made by layoutContentLb. The second label's position hangs on
    // the first, so moving this one constant moves both.
    auto left = ui::LayoutConstraint::constraintWithFirstItemAttributeInConstraints(
        contentLb_.get(), ui::LayoutAttribute::Left, container_->constraints());
    if (!left) return;
    isScrolling_ = true;
    contentLbBak_->setHidden(false);
    std::weak_ptr<AnnouncementView_iPhone> weak = sharedAs<AnnouncementView_iPhone>();
    const double distance = maxConstant_;
    // A text 300 wide takes 300 / 30 = 10 seconds and moves by 300 + 20 = 320, the text and the
    // gap behind it.
    ui::View::animateWithDurationAnimationsCompletion(
        distance / 30,
        [weak, left, distance] {
            left->setConstant(-(distance + 20));
            if (auto self = weak.lock()) self->layoutIfNeeded();
        },
        [weak, left](bool finished) {
            auto self = weak.lock();
            if (!self || !finished) return;
            // The first label takes the second's place, which shows the same text.
            left->setConstant(0);
            self->layoutIfNeeded();
            self->isScrolling_ = false;
        });
}

}  // namespace kvr
