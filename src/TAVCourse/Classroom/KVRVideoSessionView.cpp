/*
 * Runs the floating video window: two stacked pictures, a collapse button that hides itself after
 * a while, and an icon that replaces the pictures while collapsed. A camera change stores its
 * flag, marks which picture is the big one, and then updateDisplayVideoSatus derives visibility,
 * size and stacking from the flags. The window needs a superview before showKVRVideoSessionView
 * can build the expanded and collapsed constraint sets, which collapsing and restoring swap. A
 * drag records its centre in movedCenterPoint_, and from then on setFrame and setCenter hold the
 * window there against layout passes.
 */
#include "TAVCourse/Classroom/KVRVideoSessionView.h"

#include <algorithm>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/Touch.h"
#include "TAVCourse/Classroom/KVRVideoCommonHotView.h"

namespace kvr {

namespace {

// Takes whichever touch comes first in the set, which is enough for a drag with one finger; null
// for an empty set.
std::shared_ptr<ui::Touch> videoSessionAnyTouch(const ui::TouchSet& touches) {
    return touches.empty() ? nullptr : *touches.begin();
}

}  // namespace

KVRVideoSessionView::SizeClass KVRVideoSessionView::currentSizeClass() {
    const ui::Screen& screen = ui::Screen::mainScreen();
    if (screen.isPad()) return SizeClass::Tablet;
    const ui::Size size = screen.bounds().size;
    // The longer side is compared, so the class does not change when the phone is rotated.
    const ui::Float longer = std::max(size.width, size.height);
    // A length of 667 is ambiguous and the scales decide: with a native scale below the logical
    // one it is a large phone showing a zoomed layout, and with both at 2 it is OtherPhone.
    if (longer == 736 || (longer == 667 && screen.nativeScale() < screen.scale())) return SizeClass::LargePhone;
    return SizeClass::OtherPhone;
}

// The values are positional, so a field inserted into Metrics shifts all three rows. OtherPhone
// leaves the switch and takes the last row.
KVRVideoSessionView::Metrics KVRVideoSessionView::metricsFor(SizeClass sizeClass) {
    switch (sizeClass) {
        case SizeClass::Tablet: return {{268, 200}, {106, 80}, {268, 200}, 20, {50, 50}, 40, {44, 44}};
        case SizeClass::LargePhone: return {{260, 194}, {104, 78}, {260, 194}, 0, {44, 44}, 15, {40, 40}};
        case SizeClass::OtherPhone: break;
    }
    return {{134, 100}, {53, 40}, {134, 100}, 0, {44, 44}, 15, {22, 22}};
}

// Takes a pending hide task out of the main loop instead of leaving it to fire for a view that is
// gone.
KVRVideoSessionView::~KVRVideoSessionView() { cancelPackupHiding(); }

void KVRVideoSessionView::init() {
    View::init();
    // Comes before the constraint setups below, which read their sizes from it.
    metrics_ = metricsFor(currentSizeClass());
    setUserInteractionEnabled(true);

    // The recognizers and the button action are held by subviews of this window, so a strong
    // reference in them would keep the window alive forever.
    std::weak_ptr<KVRVideoSessionView> weak = sharedAs<KVRVideoSessionView>();
    // Makes a new recognizer for each view, since one recognizer belongs to one view. The handler
    // learns from recognizer.view() which of the three was tapped.
    auto tapRecognizer = [weak]() {
        return ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& recognizer) {
            auto self = weak.lock();
            auto view = recognizer.view();
            if (self && view) self->handleSingleFingerSwitchEvent(view.get());
        });
    };

    fullScreenVideoHotView_ = KVRVideoCommonHotView::initWithShowBigVideoModel(true);
    fullScreenVideoHotView_->addGestureRecognizer(tapRecognizer());
    smallScreenVideoHotView_ = KVRVideoCommonHotView::initWithShowBigVideoModel(false);
    smallScreenVideoHotView_->setHidden(true);
    smallScreenVideoHotView_->addGestureRecognizer(tapRecognizer());
    // The pictures must be subviews before setupUIMaskIntoConstraints, which does nothing for a
    // view without a superview. The small one is added second and so lies on top.
    addSubview(fullScreenVideoHotView_);
    addSubview(smallScreenVideoHotView_);
    setupUIMaskIntoConstraints();

    packupVideoViewBtn_ = ui::Button::create();
    packupVideoViewBtn_->setBackgroundImageForState(BaseHelper::themeImageWithImageName("icon_pack_up"),
                                                    ui::ControlStateNormal);
    packupVideoViewBtn_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->closeVideoSessionViewBtnAction();
        },
        ui::ControlEventTouchUpInside);
    packupVideoViewBtn_->setHidden(true);
    putAwayTheVideoDisplayView_ = ui::ImageView::create();
    putAwayTheVideoDisplayView_->setImage(BaseHelper::themeImageWithImageName("icon_video_in"));
    putAwayTheVideoDisplayView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    // Lets the icon receive touches; without them the tap that expands the window would not
    // arrive.
    putAwayTheVideoDisplayView_->setUserInteractionEnabled(true);
    putAwayTheVideoDisplayView_->addGestureRecognizer(tapRecognizer());
    putAwayTheVideoDisplayView_->setHidden(true);
    addSubview(packupVideoViewBtn_);
    addSubview(putAwayTheVideoDisplayView_);
    setupButtonMaskIntoConstraints();

    // The flag's setter decides the picture roles and shows the collapse button for 3 s.
    setIsCurrentLocalCamera(false);
    isTheVideoPutAwayHide_ = false;
}

void KVRVideoSessionView::setupUIMaskIntoConstraints() {
    fullScreenVideoHotView_->setupCommonVideoViewMaskIntoConstraints(metrics_.bigPicture, metrics_.smallPicture);
    smallScreenVideoHotView_->setupCommonVideoViewMaskIntoConstraints(metrics_.bigPicture, metrics_.smallPicture);
}

// The button sits 5 inside the top right corner. The icon is tied to the window's centre and size,
// so it follows the window when it collapses and needs no size of its own.
void KVRVideoSessionView::setupButtonMaskIntoConstraints() {
    packupVideoViewBtn_->setTranslatesAutoresizingMaskIntoConstraints(false);
    putAwayTheVideoDisplayView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activateConstraints({
        packupVideoViewBtn_->rightAnchor().constraintEqualToAnchorConstant(rightAnchor(), -5),
        packupVideoViewBtn_->topAnchor().constraintEqualToAnchorConstant(topAnchor(), 5),
        packupVideoViewBtn_->widthAnchor().constraintEqualToConstant(metrics_.collapseButton.width),
        packupVideoViewBtn_->heightAnchor().constraintEqualToConstant(metrics_.collapseButton.height),
        putAwayTheVideoDisplayView_->centerXAnchor().constraintEqualToAnchor(centerXAnchor()),
        putAwayTheVideoDisplayView_->centerYAnchor().constraintEqualToAnchor(centerYAnchor()),
        putAwayTheVideoDisplayView_->widthAnchor().constraintEqualToAnchor(widthAnchor()),
        putAwayTheVideoDisplayView_->heightAnchor().constraintEqualToAnchor(heightAnchor()),
    });
}

// Has to be called once the window is in its superview, and can be repeated: the old sets are
// switched off before new ones replace them. Both sets are built, but only the one for the current
// state is installed.
void KVRVideoSessionView::showKVRVideoSessionView() {
    auto parent = superview();
    if (!parent) return;
    setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::deactivateConstraints(displayVideoViewLayoutConstraint_);
    ui::LayoutConstraint::deactivateConstraints(packupVideoViewLayoutConstraint_);
    // The right edge must stay first in this list, because setShownRightInset changes it through
    // front().
    displayVideoViewLayoutConstraint_ = {
        rightAnchor().constraintEqualToAnchorConstant(parent->rightAnchor(), -shownRightInset_),
        topAnchor().constraintEqualToAnchorConstant(parent->topAnchor(), metrics_.shownTopInset),
        heightAnchor().constraintEqualToConstant(metrics_.shown.height),
        widthAnchor().constraintEqualToConstant(metrics_.shown.width),
    };
    packupVideoViewLayoutConstraint_ = {
        rightAnchor().constraintEqualToAnchorConstant(parent->rightAnchor(), -metrics_.collapsedInset),
        topAnchor().constraintEqualToAnchorConstant(parent->topAnchor(), metrics_.collapsedInset),
        heightAnchor().constraintEqualToConstant(metrics_.collapsed.height),
        widthAnchor().constraintEqualToConstant(metrics_.collapsed.width),
    };
    ui::LayoutConstraint::activateConstraints(isTheVideoPutAwayHide_ ? packupVideoViewLayoutConstraint_
                                                                     : displayVideoViewLayoutConstraint_);
    parent->setNeedsLayout();
}

void KVRVideoSessionView::setShownRightInset(ui::Float inset) {
    // Kept as well as applied, so an inset given before the constraints exist is used when they
    // are built. An inset of 10 becomes a constant of -10, measured inward from the right edge.
    shownRightInset_ = inset;
    if (!displayVideoViewLayoutConstraint_.empty()) displayVideoViewLayoutConstraint_.front()->setConstant(-inset);
    if (auto parent = superview()) parent->setNeedsLayout();
}

// The flag and roles are set first, because updateDisplayVideoSatus reads them to lay out the
// pictures.
void KVRVideoSessionView::openRemoteCamera(bool on) {
    setIsRemoteOpenCamera(on);
    updateDisplayVideoSatus();
}

void KVRVideoSessionView::openCurrentLocalCamera(bool on) {
    setIsCurrentLocalCamera(on);
    updateDisplayVideoSatus();
}

void KVRVideoSessionView::setIsRemoteOpenCamera(bool on) {
    isRemoteOpenCamera_ = on;
    changeClickScreenViewState();
}

void KVRVideoSessionView::setIsCurrentLocalCamera(bool on) {
    isCurrentLocalCamera_ = on;
    changeClickScreenViewState();
}

// Marks which picture counts as the big one: the remote picture whenever its camera is on, the own
// picture only when it is alone. Visibility and size are left to updateDisplayVideoSatus.
void KVRVideoSessionView::changeClickScreenViewState() {
    if (isRemoteOpenCamera_) {
        fullScreenVideoHotView_->setIsFullScreen(true);
        smallScreenVideoHotView_->setIsFullScreen(false);
    } else if (isCurrentLocalCamera_) {
        fullScreenVideoHotView_->setIsFullScreen(false);
        smallScreenVideoHotView_->setIsFullScreen(true);
    } else {
        fullScreenVideoHotView_->setIsFullScreen(false);
        smallScreenVideoHotView_->setIsFullScreen(false);
        // With both cameras off the window may not stay collapsed. Clearing the flag here lets
        // updateDisplayVideoSatus get past its early return and reach its last branch, which
        // restores the expanded constraints.
        isTheVideoPutAwayHide_ = false;
    }
    showPackupButtonForAWhile();
}

void KVRVideoSessionView::updateDisplayVideoSatus() {
    // While collapsed, a camera change is just remembered in the flags; the pictures are laid out
    // from them when the window expands.
    if (isTheVideoPutAwayHide_) {
        fullScreenVideoHotView_->setHidden(true);
        smallScreenVideoHotView_->setHidden(true);
        return;
    }
    // With both cameras on, the layout returns to remote big and own small, so a swap made by
    // tapping lasts only until the next camera change.
    if (isRemoteOpenCamera_ && isCurrentLocalCamera_) {
        fullScreenVideoHotView_->setHidden(false);
        smallScreenVideoHotView_->setHidden(false);
        fullScreenVideoHotView_->setIsFullScreen(true);
        replaceScreenVideoHotViewDefaultState();
    } else if (isCurrentLocalCamera_) {
        fullScreenVideoHotView_->setHidden(true);
        smallScreenVideoHotView_->setHidden(false);
        smallScreenVideoHotView_->setIsFullScreen(true);
        // The own picture fills the window when it is alone, although its model is the small one.
        blowupSmallVideoViewMaskIntoConstraints();
        adjustTheLevelOfRelationship(fullScreenVideoHotView_);
    } else if (isRemoteOpenCamera_) {
        smallScreenVideoHotView_->setHidden(true);
        fullScreenVideoHotView_->setHidden(false);
        fullScreenVideoHotView_->setIsFullScreen(true);
        replaceScreenVideoHotViewDefaultState();
    } else {
        // Runs before the pictures are hidden below, and puts the window back on its expanded
        // constraints.
        cancelTheVideoPutAwayStatus();
        fullScreenVideoHotView_->setHidden(true);
        smallScreenVideoHotView_->setHidden(true);
        fullScreenVideoHotView_->setIsFullScreen(false);
        smallScreenVideoHotView_->setIsFullScreen(false);
        replaceScreenVideoHotViewDefaultState();
    }
}

void KVRVideoSessionView::replaceScreenVideoHotViewDefaultState() {
    fullScreenVideoHotView_->changeCurrentMaskIntoConstraints(true);
    smallScreenVideoHotView_->changeCurrentMaskIntoConstraints(false);
    // Both pictures are pinned to the same corner, so the small one must be on top to be seen and
    // tapped: 53 by 40 over 134 by 100 on an OtherPhone.
    adjustTheLevelOfRelationship(smallScreenVideoHotView_);
}

// Changes sizes only. Callers follow it with adjustTheLevelOfRelationship for the remote picture,
// which would otherwise lie under the enlarged one.
void KVRVideoSessionView::blowupSmallVideoViewMaskIntoConstraints() {
    smallScreenVideoHotView_->changeCurrentMaskIntoConstraints(true);
    fullScreenVideoHotView_->changeCurrentMaskIntoConstraints(false);
}

void KVRVideoSessionView::adjustTheLevelOfRelationship(const std::shared_ptr<ui::View>& smallSized) {
    bringSubviewToFront(smallSized);
}

// Raises the button above the pictures, whose order changes with each swap, and starts the hiding
// countdown afresh.
void KVRVideoSessionView::showPackupButtonForAWhile() {
    bringSubviewToFront(packupVideoViewBtn_);
    packupVideoViewBtn_->setHidden(false);
    setupTimeInterval();
}

// A toggle in spite of its name: a hidden button is shown for a while, a visible one is hidden at
// once. The timed task relies on finding it visible.
void KVRVideoSessionView::hidePackupVideoViewBtn() {
    if (packupVideoViewBtn_->isHidden()) {
        showPackupButtonForAWhile();
    } else {
        // A countdown left running would find the button hidden and bring it back.
        cancelPackupHiding();
        packupVideoViewBtn_->setHidden(true);
    }
}

void KVRVideoSessionView::setupTimeInterval() {
    // Drops the earlier task, so showing the button again restarts the countdown and does not add
    // a second one.
    cancelPackupHiding();
    std::weak_ptr<KVRVideoSessionView> weak = sharedAs<KVRVideoSessionView>();
    packupHideTask_ = pf::RunLoop::main().postAfter(kPackupButtonSeconds, [weak] {
        if (auto self = weak.lock()) {
            // Reset first because this task has already run; otherwise hidePackupVideoViewBtn
            // would cancel an id that is spent.
            self->packupHideTask_ = 0;
            self->hidePackupVideoViewBtn();
        }
    });
}

void KVRVideoSessionView::cancelPackupHiding() {
    // Zero stands for no task, so calling this with nothing pending changes nothing.
    if (packupHideTask_ != 0) pf::RunLoop::main().cancel(packupHideTask_);
    packupHideTask_ = 0;
}

// A tap on the big picture toggles the collapse button, a tap on the small one swaps the two, and
// a tap on the icon expands the window. The view is recognised by its address, and isFullScreen
// tells whether it is big now.
void KVRVideoSessionView::handleSingleFingerSwitchEvent(const ui::View* tapped) {
    if (!tapped) return;
    if (tapped == fullScreenVideoHotView_.get()) {
        if (fullScreenVideoHotView_->isFullScreen()) {
            hidePackupVideoViewBtn();
            return;
        }
        replaceScreenVideoHotViewDefaultState();
        fullScreenVideoHotView_->setIsFullScreen(true);
        smallScreenVideoHotView_->setIsFullScreen(false);
    } else if (tapped == smallScreenVideoHotView_.get()) {
        if (smallScreenVideoHotView_->isFullScreen()) {
            hidePackupVideoViewBtn();
            return;
        }
        blowupSmallVideoViewMaskIntoConstraints();
        adjustTheLevelOfRelationship(fullScreenVideoHotView_);
        smallScreenVideoHotView_->setIsFullScreen(true);
        fullScreenVideoHotView_->setIsFullScreen(false);
    } else if (tapped == putAwayTheVideoDisplayView_.get()) {
        cancelTheVideoPutAwayStatus();
        isTheVideoPutAwayHide_ = false;
        // Cameras may have changed while the window was collapsed, so visibility and sizes are
        // worked out again.
        updateDisplayVideoSatus();
        std::weak_ptr<KVRVideoSessionView> weak = sharedAs<KVRVideoSessionView>();
        // The frame gets its expanded size only after a layout pass, so the position is checked a
        // little later; at once it would still be the collapsed frame.
        pf::runOnMainAfter(kAdjustPositionDelay, [weak] {
            if (auto self = weak.lock()) self->adjustTheInitialPositionOffset();
        });
    }
}

void KVRVideoSessionView::closeVideoSessionViewBtnAction() {
    bringSubviewToFront(putAwayTheVideoDisplayView_);
    // The expanded set must go before the collapsed one comes in, since both fix the width and
    // height.
    ui::LayoutConstraint::deactivateConstraints(displayVideoViewLayoutConstraint_);
    ui::LayoutConstraint::activateConstraints(packupVideoViewLayoutConstraint_);
    if (isRemoteOpenCamera_) fullScreenVideoHotView_->setHidden(true);
    if (isCurrentLocalCamera_) smallScreenVideoHotView_->setHidden(true);
    packupVideoViewBtn_->setHidden(true);
    putAwayTheVideoDisplayView_->setHidden(false);
    isTheVideoPutAwayHide_ = true;
    // The button has just been hidden, and a task still pending would toggle it back onto the
    // collapsed window.
    cancelPackupHiding();
    if (auto parent = superview()) parent->setNeedsLayout();
}

void KVRVideoSessionView::cancelTheVideoPutAwayStatus() {
    if (isCurrentLocalCamera_) smallScreenVideoHotView_->setHidden(false);
    if (isRemoteOpenCamera_) fullScreenVideoHotView_->setHidden(false);
    putAwayTheVideoDisplayView_->setHidden(true);
    // Toggles. After a tap on the icon the button is hidden, so this shows it. When the last
    // camera goes off, changeClickScreenViewState has just shown it, so this hides it again.
    hidePackupVideoViewBtn();
    ui::LayoutConstraint::deactivateConstraints(packupVideoViewLayoutConstraint_);
    ui::LayoutConstraint::activateConstraints(displayVideoViewLayoutConstraint_);
    isTheVideoPutAwayHide_ = false;
    if (auto parent = superview()) parent->setNeedsLayout();
}

// Brings the window back inside after it has grown at a place where only the collapsed one fitted.
// With parent and screen both 375 wide, a window 134 wide at x 300 would end at 434 and is moved
// to 241.
void KVRVideoSessionView::adjustTheInitialPositionOffset() {
    auto parent = superview();
    if (!parent) return;
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    const ui::Rect area = parent->bounds();
    ui::Rect rect = frame();
    if (rect.origin.x < 0) {
        rect.origin.x = 0;
    } else if (rect.origin.x + rect.size.width > area.size.width) {
        rect.origin.x = screen.size.width - rect.size.width;
    }
    if (rect.origin.y < 0) {
        rect.origin.y = 20;
    } else if (rect.origin.y + rect.size.height > area.size.height) {
        rect.origin.y = screen.size.height - rect.size.height;
    }
    // A window that already lies inside is left untouched.
    if (rect.origin != frame().origin) moveFrameOrigin(rect.origin);
}

void KVRVideoSessionView::moveFrameOrigin(ui::Point origin) {
    ui::Rect rect = frame();
    rect.origin = origin;
    // A dragged window's remembered centre has to move along, or the next layout pass would pull
    // it back. Origin (241, 100) with size 134 by 100 gives (308, 150).
    if (movedCenterPoint_ != ui::Point{})
        movedCenterPoint_ = {origin.x + rect.size.width / 2, origin.y + rect.size.height / 2};
    // While this is set, a setFrame call made during the move takes its frame as given.
    ownFrameMove_ = true;
    View::setFrame(rect);
    ownFrameMove_ = false;
}

void KVRVideoSessionView::setCenter(ui::Point center) {
    // A zero point means never dragged, and then any centre is accepted. After a drag, layout may
    // only confirm the remembered centre; touchesMovedWithEvent goes around this test by calling
    // the base class.
    if (movedCenterPoint_ != ui::Point{} && center != movedCenterPoint_) return;
    View::setCenter(center);
}

// Before a drag the frame passes through unchanged. Afterwards only its size counts: with the
// remembered centre at (200, 150), a size of 134 by 100 gives the origin (133, 100).
void KVRVideoSessionView::setFrame(const ui::Rect& frame) {
    if (ownFrameMove_ || movedCenterPoint_ == ui::Point{}) {
        View::setFrame(frame);
        return;
    }
    // A layout pass may resize a dragged window but not move it.
    View::setFrame({{movedCenterPoint_.x - frame.size.width / 2, movedCenterPoint_.y - frame.size.height / 2},
                    frame.size});
}

void KVRVideoSessionView::touchesBeganWithEvent(const ui::TouchSet& touches, ui::Event*) {
    // Measured inside the window, so it records where on the window the finger took hold.
    if (auto touch = videoSessionAnyTouch(touches)) beginPoint_ = touch->locationInView(this);
}

void KVRVideoSessionView::touchesMovedWithEvent(const ui::TouchSet& touches, ui::Event*) {
    auto touch = videoSessionAnyTouch(touches);
    auto parent = superview();
    if (!touch || !parent) return;
    const ui::Point now = touch->locationInView(this);
    const ui::Point current = center();
    // The window follows the finger, so the difference from the starting point is the step still
    // to make and beginPoint_ needs no update. A start at x 20 and a touch now at 35 move the
    // centre by 15.
    ui::Point next{current.x + (now.x - beginPoint_.x), current.y + (now.y - beginPoint_.y)};
    const ui::Size size = frame().size;
    const ui::Size area = parent->bounds().size;
    // The centre stays half a size away from each edge, which keeps the whole window inside: 134
    // wide in a parent of 375, x runs from 67 to 308. In a parent smaller than the window the
    // second limit wins.
    next.x = std::max(next.x, size.width / 2);
    next.x = std::min(next.x, area.width - size.width / 2);
    next.y = std::max(next.y, size.height / 2);
    next.y = std::min(next.y, area.height - size.height / 2);
    // Recorded before the move, so a layout pass it sets off already works with the new centre.
    movedCenterPoint_ = next;
    View::setCenter(next);
}

// Nothing is left to do on release, because each move has already stored and applied the position.
void KVRVideoSessionView::touchesEndedWithEvent(const ui::TouchSet&, ui::Event*) {}

void KVRVideoSessionView::touchesCancelledWithEvent(const ui::TouchSet&, ui::Event*) {}

}  // namespace kvr
