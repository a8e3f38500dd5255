#pragma once
// The floating two-picture video window of the classroom pages: the other party large, the
// own camera small in the large picture's bottom-right corner. It is dragged inside its
// superview, a tap on the small picture swaps the two, a collapse button (shown for 3 s
// after each change) folds it into an icon and a tap on the icon opens it again.
//
// The page adds it to its root view and calls showKVRVideoSessionView; the media session
// renders into fullScreenVideoHotView (the other party) and smallScreenVideoHotView (the
// own camera); the member events switch the cameras with openRemoteCamera and
// openCurrentLocalCamera. Main thread only.

#include <memory>
#include <vector>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/View.h"

namespace ui {
class Button;
class ImageView;
class LayoutConstraint;
}  // namespace ui

namespace kvr {

class KVRVideoCommonHotView;

class KVRVideoSessionView : public ui::View {
public:
    using Constraints = std::vector<std::shared_ptr<ui::LayoutConstraint>>;

    // The device classes the window is sized by.
    enum class SizeClass { Tablet, LargePhone, OtherPhone };
    struct Metrics {
        ui::Size bigPicture;
        ui::Size smallPicture;
        ui::Size shown;
        ui::Float shownTopInset;  // the shown window's top below the superview's top
        ui::Size collapsed;
        ui::Float collapsedInset;  // the collapsed icon's right and top edges inside the superview's
        ui::Size collapseButton;
    };
    // From the main screen: pad idiom; a phone whose longest side is 736 (or 667 in display
    // zoom, native scale below scale); every other phone.
    static SizeClass currentSizeClass();
    static Metrics metricsFor(SizeClass sizeClass);

    // Seconds the collapse button stays after it shows; delay of the position correction
    // after expanding.
    static constexpr pf::TimeInterval kPackupButtonSeconds = 3;
    static constexpr pf::TimeInterval kAdjustPositionDelay = 0.1;

    static std::shared_ptr<KVRVideoSessionView> create() { return ui::make<KVRVideoSessionView>(ui::Rect{}); }
    ~KVRVideoSessionView() override;

    // After the window was added to its superview: builds both window constraint sets and
    // installs the shown one. Nothing without a superview.
    void showKVRVideoSessionView();
    // How far the shown window's right edge keeps from the superview's, for a page whose
    // right edge holds a tool column; 0 by default.
    void setShownRightInset(ui::Float inset);
    ui::Float shownRightInset() const { return shownRightInset_; }
    void openRemoteCamera(bool on);
    void openCurrentLocalCamera(bool on);

    bool isRemoteOpenCamera() const { return isRemoteOpenCamera_; }
    void setIsRemoteOpenCamera(bool on);
    bool isCurrentLocalCamera() const { return isCurrentLocalCamera_; }
    void setIsCurrentLocalCamera(bool on);
    bool isTheVideoPutAwayHide() const { return isTheVideoPutAwayHide_; }

    // --- Steps, public so the pages and tests can reach them ---
    void updateDisplayVideoSatus();
    // Shows the collapse button for 3 s when it is hidden; hides it at once when shown.
    void hidePackupVideoViewBtn();
    // `tapped` is the view of the recogniser: either picture or the collapsed icon.
    void handleSingleFingerSwitchEvent(const ui::View* tapped);
    void closeVideoSessionViewBtnAction();
    void cancelTheVideoPutAwayStatus();
    void adjustTheInitialPositionOffset();

    // After the first drag only this centre is applied (layout passes keep the dragged place).
    void setCenter(ui::Point center);
    void setFrame(const ui::Rect& frame) override;
    ui::Point beginPoint() const { return beginPoint_; }
    ui::Point movedCenterPoint() const { return movedCenterPoint_; }

    void touchesBeganWithEvent(const ui::TouchSet& touches, ui::Event* event) override;
    void touchesMovedWithEvent(const ui::TouchSet& touches, ui::Event* event) override;
    void touchesEndedWithEvent(const ui::TouchSet& touches, ui::Event* event) override;
    void touchesCancelledWithEvent(const ui::TouchSet& touches, ui::Event* event) override;

    const std::shared_ptr<KVRVideoCommonHotView>& fullScreenVideoHotView() const { return fullScreenVideoHotView_; }
    const std::shared_ptr<KVRVideoCommonHotView>& smallScreenVideoHotView() const { return smallScreenVideoHotView_; }
    const std::shared_ptr<ui::Button>& packupVideoViewBtn() const { return packupVideoViewBtn_; }
    const std::shared_ptr<ui::ImageView>& putAwayTheVideoDisplayView() const { return putAwayTheVideoDisplayView_; }
    const Constraints& displayVideoViewLayoutConstraint() const { return displayVideoViewLayoutConstraint_; }
    const Constraints& packupVideoViewLayoutConstraint() const { return packupVideoViewLayoutConstraint_; }
    const Metrics& metrics() const { return metrics_; }

protected:
    explicit KVRVideoSessionView(const ui::Rect& frame) : View(frame) {}
    void init() override;

private:
    void setupUIMaskIntoConstraints();
    void setupButtonMaskIntoConstraints();
    void changeClickScreenViewState();
    void showPackupButtonForAWhile();
    void setupTimeInterval();
    void cancelPackupHiding();
    // Big-model view at the big size, small-model view at the small size, the small one on top.
    void replaceScreenVideoHotViewDefaultState();
    void blowupSmallVideoViewMaskIntoConstraints();
    void adjustTheLevelOfRelationship(const std::shared_ptr<ui::View>& smallSized);
    // Moves the frame itself (not through the centre guard); a dragged window keeps the new place.
    void moveFrameOrigin(ui::Point origin);

    Metrics metrics_{};
    ui::Float shownRightInset_ = 0;
    std::shared_ptr<KVRVideoCommonHotView> fullScreenVideoHotView_;
    std::shared_ptr<KVRVideoCommonHotView> smallScreenVideoHotView_;
    std::shared_ptr<ui::Button> packupVideoViewBtn_;
    std::shared_ptr<ui::ImageView> putAwayTheVideoDisplayView_;
    bool isRemoteOpenCamera_ = false;
    bool isCurrentLocalCamera_ = false;
    bool isTheVideoPutAwayHide_ = false;
    Constraints displayVideoViewLayoutConstraint_;
    Constraints packupVideoViewLayoutConstraint_;
    ui::Point beginPoint_{};
    ui::Point movedCenterPoint_{};
    pf::RunLoop::TaskId packupHideTask_ = 0;
    bool ownFrameMove_ = false;
};

}  // namespace kvr
