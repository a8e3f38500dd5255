#pragma once
// Hand layout of views in points: single frame fields, end coordinates plus a gap,
// centring, short animations, side borders, rounded corner masks, snapshots, the
// on-screen test and the owning controller. Main thread only.

#include <functional>
#include <memory>

#include "Platform/UI/Geometry.h"

namespace ui {
class Image;
class View;
class ViewController;
}  // namespace ui

namespace kvr {

struct UIViewCategory {
    static void setFrameWidth(ui::View& view, double width);
    static void setFrameHeight(ui::View& view, double height);
    static void setFrameX(ui::View& view, double x);
    static void setFrameY(ui::View& view, double y);
    static void setFrameSize(ui::View& view, ui::Size size);
    // Where a view to the right (below) begins: origin + size + gap.
    static double getEndXwith(const ui::View& view, double gap);
    static double getEndYwith(const ui::View& view, double gap);
    // The x of a view of `width` placed to the left, `extraX` apart.
    static double getXWithTargetViewWidthExtraX(const ui::View& view, double width, double extraX);
    // Own origin y plus those of the superviews up to (not including) the ancestor, at
    // most 20 of them.
    static double offsetyFromSuperView(const ui::View& view, const ui::View* ancestor);

    static void setUIViewCenter(ui::View& view);
    static void setUIViewMiddle(ui::View& view);
    // Centred by the other view's width (its origin not added); nothing without one.
    static void setUIViewCenterOf(ui::View& view, const ui::View* other);
    static void setSubViewsMiddle(ui::View& view);

    using Completion = std::function<void(bool finished)>;
    static void SlideUpDuration(const std::shared_ptr<ui::View>& view, double distance, double duration);
    static void SlideDownDuration(const std::shared_ptr<ui::View>& view, double distance, double duration);
    static void scrollToDuration(const std::shared_ptr<ui::View>& view, const ui::Rect& frame, double duration);
    static void scrollToDurationCompletion(const std::shared_ptr<ui::View>& view, const ui::Rect& frame,
                                           double duration, Completion completion);
    static void scrollToXDurationCompletion(const std::shared_ptr<ui::View>& view, double x, double duration,
                                            Completion completion);
    static void scrollToYDurationCompletion(const std::shared_ptr<ui::View>& view, double y, double duration,
                                            Completion completion);
    // An absolute rotation by the angle in degrees about the centre.
    static void transformDuration(const std::shared_ptr<ui::View>& view, double degrees, double duration);
    static void showWithTimeCompletion(const std::shared_ptr<ui::View>& view, double duration, Completion completion);
    static void show(const std::shared_ptr<ui::View>& view);
    // Fades to 0.1; the callback runs first, then a finished hide removes the view.
    static void hideWithTimeCompletion(const std::shared_ptr<ui::View>& view, double duration, Completion completion);

    // Border layers in the layer's border colour: one round the view when all four
    // widths are equal, else a strip for each side wider than 0. Each call adds layers.
    static void setBorderWithTopRightBottomLeft(ui::View& view, double top, double right, double bottom, double left);
    // Masks the layer with the bounds rounded at the given corners (ui::RectCorner bits).
    static void setRectCornerByRoundingCornersAndCornerRadii(ui::View& view, unsigned corners, ui::Size radii);
    static void setCornerRadiusbyRoundingCornersRadius(ui::View& view, unsigned corners, double radius);

    // The layer rendered at the bounds' size: scale 1, or the screen's.
    static std::shared_ptr<ui::Image> GetImageFromViewIsNeedOpaqueIsMainScreenScale(
        const std::shared_ptr<ui::View>& view, bool opaque, bool mainScreenScale);
    static std::shared_ptr<ui::Image> GetImageFromViewIsNeedOpaque(const std::shared_ptr<ui::View>& view, bool opaque);
    // The hierarchy drawn into its bounds; none for no view or bounds under 1 point.
    static std::shared_ptr<ui::Image> GetImageFromViewCanBackgroundIsNeedOpaqueIsMainScreenScale(
        const std::shared_ptr<ui::View>& view, bool opaque, bool mainScreenScale);
    static std::shared_ptr<ui::Image> GetImageFromViewCanBackgroundIsNeedOpaque(const std::shared_ptr<ui::View>& view,
                                                                                bool opaque);
    // 1 on screen; -1 no view, -2 empty frame, -3 hidden, -4 no superview, -6 off screen.
    static long isDisplayedInScreen(const ui::View* view);
    // The controller that owns this view or the nearest superview.
    static std::shared_ptr<ui::ViewController> traverseResponderChainForUIViewController(const ui::View& view);
    static std::shared_ptr<ui::ViewController> firstAvailableUIViewController(const ui::View& view);
};

}  // namespace kvr
