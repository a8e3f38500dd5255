#include "Base/Layout/UIViewCategory.h"

#include <numbers>

#include "Platform/UI/BezierPath.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ShapeLayer.h"
#include "Platform/UI/View.h"

namespace kvr {

namespace {
void changeFrame(ui::View& view, const std::function<void(ui::Rect&)>& change) {
    ui::Rect frame = view.frame();
    change(frame);
    view.setFrame(frame);
}

void animateFrame(const std::shared_ptr<ui::View>& view, double duration, const std::function<void(ui::Rect&)>& change,
                  UIViewCategory::Completion completion) {
    if (!view) return;
    std::weak_ptr<ui::View> weak = view;
    ui::View::animateWithDurationDelayOptionsAnimationsCompletion(
        duration, 0, 0,
        [weak, change] {
            if (auto v = weak.lock()) changeFrame(*v, change);
        },
        std::move(completion));
}

// The older begin/commit form with a linear curve.
void animateFrameLinear(const std::shared_ptr<ui::View>& view, double duration,
                        const std::function<void(ui::Rect&)>& change) {
    if (!view) return;
    ui::View::beginAnimationsContext("");
    ui::View::setAnimationDuration(duration);
    ui::View::setAnimationCurve(ui::ViewAnimationCurve::Linear);
    changeFrame(*view, change);
    ui::View::commitAnimations();
}

std::shared_ptr<ui::Image> renderLayerImage(const ui::View& view, bool opaque, double scale) {
    ui::Size size = view.bounds().size;
    if (!(size.width > 0) || !(size.height > 0)) return nullptr;
    auto ctx = ui::GraphicsContext::createBitmap(size, scale, opaque);
    view.layer()->renderInContext(*ctx);
    return ctx->makeImage();
}
}  // namespace

void UIViewCategory::setFrameWidth(ui::View& view, double width) {
    changeFrame(view, [&](ui::Rect& f) { f.size.width = width; });
}
void UIViewCategory::setFrameHeight(ui::View& view, double height) {
    changeFrame(view, [&](ui::Rect& f) { f.size.height = height; });
}
void UIViewCategory::setFrameX(ui::View& view, double x) {
    changeFrame(view, [&](ui::Rect& f) { f.origin.x = x; });
}
void UIViewCategory::setFrameY(ui::View& view, double y) {
    changeFrame(view, [&](ui::Rect& f) { f.origin.y = y; });
}
void UIViewCategory::setFrameSize(ui::View& view, ui::Size size) {
    changeFrame(view, [&](ui::Rect& f) { f.size = size; });
}

double UIViewCategory::getEndXwith(const ui::View& view, double gap) {
    return view.frame().origin.x + view.frame().size.width + gap;
}
double UIViewCategory::getEndYwith(const ui::View& view, double gap) {
    return view.frame().origin.y + view.frame().size.height + gap;
}
double UIViewCategory::getXWithTargetViewWidthExtraX(const ui::View& view, double width, double extraX) {
    return view.frame().origin.x - width - extraX;
}

double UIViewCategory::offsetyFromSuperView(const ui::View& view, const ui::View* ancestor) {
    double y = view.frame().origin.y;
    auto current = view.superview();
    for (int count = 0; current && current.get() != ancestor && count < 20; ++count) {
        y += current->frame().origin.y;
        current = current->superview();
    }
    return y;
}

void UIViewCategory::setUIViewCenter(ui::View& view) {
    auto super = view.superview();
    if (!super) return;
    setFrameX(view, (super->frame().size.width - view.frame().size.width) / 2);
}

void UIViewCategory::setUIViewMiddle(ui::View& view) {
    auto super = view.superview();
    if (!super) return;
    setFrameY(view, (super->frame().size.height - view.frame().size.height) / 2);
}

void UIViewCategory::setUIViewCenterOf(ui::View& view, const ui::View* other) {
    if (!other) return;
    setFrameX(view, (other->frame().size.width - view.frame().size.width) / 2);
}

void UIViewCategory::setSubViewsMiddle(ui::View& view) {
    double height = view.frame().size.height;
    for (const auto& sub : view.subviews()) setFrameY(*sub, (height - sub->frame().size.height) / 2);
}

void UIViewCategory::SlideUpDuration(const std::shared_ptr<ui::View>& view, double distance, double duration) {
    animateFrameLinear(view, duration, [distance](ui::Rect& f) { f.origin.y -= distance; });
}

void UIViewCategory::SlideDownDuration(const std::shared_ptr<ui::View>& view, double distance, double duration) {
    animateFrameLinear(view, duration, [distance](ui::Rect& f) { f.origin.y += distance; });
}

void UIViewCategory::scrollToDuration(const std::shared_ptr<ui::View>& view, const ui::Rect& frame, double duration) {
    animateFrameLinear(view, duration, [frame](ui::Rect& f) { f = frame; });
}

void UIViewCategory::scrollToDurationCompletion(const std::shared_ptr<ui::View>& view, const ui::Rect& frame,
                                                double duration, Completion completion) {
    animateFrame(view, duration, [frame](ui::Rect& f) { f = frame; }, std::move(completion));
}

void UIViewCategory::scrollToXDurationCompletion(const std::shared_ptr<ui::View>& view, double x, double duration,
                                                 Completion completion) {
    animateFrame(view, duration, [x](ui::Rect& f) { f.origin.x = x; }, std::move(completion));
}

void UIViewCategory::scrollToYDurationCompletion(const std::shared_ptr<ui::View>& view, double y, double duration,
                                                 Completion completion) {
    animateFrame(view, duration, [y](ui::Rect& f) { f.origin.y = y; }, std::move(completion));
}

void UIViewCategory::transformDuration(const std::shared_ptr<ui::View>& view, double degrees, double duration) {
    if (!view) return;
    std::weak_ptr<ui::View> weak = view;
    ui::View::animateWithDurationDelayOptionsAnimationsCompletion(
        duration, 0, 0,
        [weak, degrees] {
            auto v = weak.lock();
            if (!v) return;
            v->layer()->setAnchorPoint(ui::Point{0.5, 0.5});
            v->setTransform(ui::AffineTransform::makeRotation(degrees * std::numbers::pi / 180));
        },
        nullptr);
}

void UIViewCategory::showWithTimeCompletion(const std::shared_ptr<ui::View>& view, double duration,
                                            Completion completion) {
    if (!view) return;
    std::weak_ptr<ui::View> weak = view;
    ui::View::animateWithDurationDelayOptionsAnimationsCompletion(
        duration, 0, 0,
        [weak] {
            if (auto v = weak.lock()) v->setHidden(false);
        },
        std::move(completion));
}

void UIViewCategory::show(const std::shared_ptr<ui::View>& view) { showWithTimeCompletion(view, 0.4, nullptr); }

void UIViewCategory::hideWithTimeCompletion(const std::shared_ptr<ui::View>& view, double duration,
                                            Completion completion) {
    if (!view) return;
    std::weak_ptr<ui::View> weak = view;
    ui::View::animateWithDurationDelayOptionsAnimationsCompletion(
        duration, 0, 0,
        [weak] {
            if (auto v = weak.lock()) v->setAlpha(0.1);
        },
        [weak, completion = std::move(completion)](bool finished) {
            if (completion) completion(finished);
            if (!finished) return;
            if (auto v = weak.lock()) v->removeFromSuperview();
        });
}

void UIViewCategory::setBorderWithTopRightBottomLeft(ui::View& view, double top, double right, double bottom,
                                                     double left) {
    const auto& layer = view.layer();
    ui::Color color = layer->borderColor();
    double w = layer->frame().size.width, h = layer->frame().size.height;
    auto add = [&](const ui::Rect& frame, double width) {
        auto border = ui::Layer::create();
        border->setFrame(frame);
        border->setBorderWidth(width);
        border->setBorderColor(color);
        layer->addSublayer(border);
    };
    if (top == right && right == bottom && bottom == left && top > 0) {
        add(layer->bounds(), top);
        return;
    }
    if (top > 0) add(ui::Rect(0, 0, w, top), top);
    if (right > 0) add(ui::Rect(w - right, 0, right, h), right);
    if (bottom > 0) add(ui::Rect(0, h - bottom, w, bottom), bottom);
    if (left > 0) add(ui::Rect(0, 0, left, h), left);
}

void UIViewCategory::setRectCornerByRoundingCornersAndCornerRadii(ui::View& view, unsigned corners, ui::Size radii) {
    ui::Rect bounds = view.bounds();
    auto path = ui::BezierPath::bezierPathWithRoundedRectByRoundingCornersCornerRadii(bounds, corners, radii);
    auto mask = ui::ShapeLayer::create();
    mask->setFrame(bounds);
    mask->setPath(path);
    view.layer()->setMask(mask);
}

void UIViewCategory::setCornerRadiusbyRoundingCornersRadius(ui::View& view, unsigned corners, double radius) {
    setRectCornerByRoundingCornersAndCornerRadii(view, corners, ui::Size{radius, radius});
}

std::shared_ptr<ui::Image> UIViewCategory::GetImageFromViewIsNeedOpaqueIsMainScreenScale(
    const std::shared_ptr<ui::View>& view, bool opaque, bool mainScreenScale) {
    if (!view) return nullptr;
    return renderLayerImage(*view, opaque, mainScreenScale ? ui::Screen::mainScreen().scale() : 1);
}

std::shared_ptr<ui::Image> UIViewCategory::GetImageFromViewIsNeedOpaque(const std::shared_ptr<ui::View>& view,
                                                                        bool opaque) {
    return GetImageFromViewIsNeedOpaqueIsMainScreenScale(view, opaque, false);
}

std::shared_ptr<ui::Image> UIViewCategory::GetImageFromViewCanBackgroundIsNeedOpaqueIsMainScreenScale(
    const std::shared_ptr<ui::View>& view, bool opaque, bool mainScreenScale) {
    if (!view) return nullptr;
    ui::Rect bounds = view->bounds();
    if (bounds.size.width < 1 || bounds.size.height < 1) return nullptr;
    ui::graphicsBeginImageContextWithOptions(bounds.size, opaque, mainScreenScale ? 0 : 1);
    view->drawViewHierarchyInRectAfterScreenUpdates(ui::Rect(0, 0, bounds.size.width, bounds.size.height), false);
    auto image = ui::graphicsGetImageFromCurrentImageContext();
    ui::graphicsEndImageContext();
    return image;
}

std::shared_ptr<ui::Image> UIViewCategory::GetImageFromViewCanBackgroundIsNeedOpaque(
    const std::shared_ptr<ui::View>& view, bool opaque) {
    return GetImageFromViewCanBackgroundIsNeedOpaqueIsMainScreenScale(view, opaque, true);
}

long UIViewCategory::isDisplayedInScreen(const ui::View* view) {
    if (!view) return -1;
    auto super = view->superview();
    ui::Rect rect = super ? super->convertRectToView(view->frame(), nullptr) : view->frame();
    if (rect.isEmpty() || rect.isNull()) return -2;
    if (view->isHidden()) return -3;
    if (!super) return -4;
    ui::Rect visible = rect.intersection(ui::Screen::mainScreen().bounds());
    if (visible.isEmpty() || visible.isNull()) return -6;
    return 1;
}

std::shared_ptr<ui::ViewController> UIViewCategory::traverseResponderChainForUIViewController(const ui::View& view) {
    if (auto controller = view.viewController()) return controller;
    if (auto super = view.superview()) return traverseResponderChainForUIViewController(*super);
    return nullptr;
}

std::shared_ptr<ui::ViewController> UIViewCategory::firstAvailableUIViewController(const ui::View& view) {
    return traverseResponderChainForUIViewController(view);
}

}  // namespace kvr
