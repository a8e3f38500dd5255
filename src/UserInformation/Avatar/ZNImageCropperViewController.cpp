/*
 * Lets the user drag and pinch a photo under a fixed square and hands the part inside the square
 * to editBlock_. The factory sets the square, the zoom limit and the photo before the view loads,
 * and initView() derives the smallest and largest photo sizes from them. While a gesture runs the
 * image view may leave its limits; when it ends, settleImageAt() brings it back and records
 * latestFrame_. getSubImage() works from that record and not from the view.
 */
#include "UserInformation/Avatar/ZNImageCropperViewController.h"

#include <algorithm>
#include <cmath>

#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/UI/BezierPath.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/PanGestureRecognizer.h"
#include "Platform/UI/PinchGestureRecognizer.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ShapeLayer.h"

namespace kvr {

namespace {
// Used for the bar's height and for centring its 30-high button, which leaves 7 above and below.
constexpr ui::Float kCropperToolbarHeight = 44;
}

std::shared_ptr<ZNImageCropperViewController> ZNImageCropperViewController::initWithImageLimitScaleRatio(
    std::shared_ptr<ui::Image> image, long limit) {
    // A missing or empty image gives null instead of a screen, so callers have to test the result.
    // Later divisions by the photo's width depend on this check.
    if (!image || image->size().width <= 0 || image->size().height <= 0) return nullptr;
    auto screen = ui::make<ZNImageCropperViewController>();
    const ui::Size size = ui::Screen::mainScreen().bounds().size;
    // On a 375x667 screen the side is 375 - 64 - 44 - 2 = 265, which puts the square at x = 55, y
    // = 1.
    const ui::Float side = std::min(size.width, size.height) - 64 - 44 - 2;
    screen->cropFrame_ = {(size.width - side) / 2, 1, side, side};
    screen->limitRatio_ = static_cast<double>(limit);
    screen->originalImage_ = fixOrientation(std::move(image));
    return screen;
}

void ZNImageCropperViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("移动缩放");
    initView();
}

void ZNImageCropperViewController::initView() {
    view()->setBackgroundColor(ui::Color{0, 0, 0, 1});
    const ui::Float side = cropFrame_.size.width;
    const ui::Size picture = originalImage_->size();
    // The photo starts as wide as the square, with its height in proportion and its middle on the
    // square's. For a 400x300 photo and a side of 265, the height is 198.75 and y is 1 + 33.125.
    const ui::Float height = picture.height * side / picture.width;
    oldFrame_ = {cropFrame_.origin.x, cropFrame_.origin.y + (side - height) / 2, side, height};
    latestFrame_ = oldFrame_;
    // Only the size of this rectangle is used, as the upper bound for a pinch. A limit of 3 with a
    // side of 265 allows a width of 795.
    largeFrame_ = {0, 0, static_cast<ui::Float>(limitRatio_) * side, static_cast<ui::Float>(limitRatio_) * height};

    showImgView_ = ui::ImageView::create(oldFrame_);
    showImgView_->setImage(originalImage_);
    showImgView_->setUserInteractionEnabled(true);
    showImgView_->setMultipleTouchEnabled(true);

    std::weak_ptr<ZNImageCropperViewController> weak = sharedAs<ZNImageCropperViewController>();
    auto pinch = ui::PinchGestureRecognizer::create([weak](ui::GestureRecognizer& r) {
        if (auto self = weak.lock()) self->pinchView(static_cast<ui::PinchGestureRecognizer&>(r));
    });
    auto pan = ui::PanGestureRecognizer::create([weak](ui::GestureRecognizer& r) {
        if (auto self = weak.lock()) self->panView(static_cast<ui::PanGestureRecognizer&>(r));
    });
    // The recognizers sit on the whole view, so a gesture may also begin beside the photo.
    view()->addGestureRecognizer(pinch);
    view()->addGestureRecognizer(pan);
    view()->addSubview(showImgView_);

    // The order of adding is the drawing order: the dimming covers the photo, the yellow border
    // lies over the dimming and the toolbar comes last.
    overlayView_ = ui::View::create(view()->bounds());
    overlayView_->setAlpha(0.5);
    overlayView_->setBackgroundColor(ui::Color{0, 0, 0, 1});
    overlayView_->setUserInteractionEnabled(false);
    overlayView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleHeight | ui::ViewAutoresizingFlexibleWidth);
    view()->addSubview(overlayView_);

    ratioView_ = ui::View::create(cropFrame_);
    ratioView_->layer()->setBorderColor(ui::Color::fromHex("ffff00"));
    ratioView_->layer()->setBorderWidth(1);
    ratioView_->setAutoresizingMask(ui::ViewAutoresizingNone);
    ratioView_->setUserInteractionEnabled(false);
    view()->addSubview(ratioView_);
    // Has to follow the creation of overlayView_, whose bounds shape the mask.
    overlayClipping();

    toolbar_ = submitToolbar(view()->bounds(), [weak] {
        if (auto self = weak.lock()) self->submitAction();
    });
    // The button is found by its place in the bar. A subview added ahead of it in submitToolbar()
    // would be picked instead, and the cast gives null if that is not a button.
    submitButton_ = std::dynamic_pointer_cast<ui::Button>(toolbar_->subviews().front());
    view()->addSubview(toolbar_);
}

std::shared_ptr<ui::View> ZNImageCropperViewController::submitToolbar(const ui::Rect& bounds,
                                                                      std::function<void()> action) {
    // The platform's navigation screen has no tool bar; a bar of our own stands for it.
    auto bar = ui::View::create({0, bounds.size.height - kCropperToolbarHeight, bounds.size.width, kCropperToolbarHeight});
    bar->setBackgroundColor(ui::Color::fromHex("f7f7f7"));
    bar->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleTopMargin);
    auto button = ui::Button::create({bounds.size.width - 60 - 12, (kCropperToolbarHeight - 30) / 2, 60, 30});
    button->setAutoresizingMask(ui::ViewAutoresizingFlexibleLeftMargin);
    button->layer()->setCornerRadius(4);
    button->setClipsToBounds(true);
    button->setBackgroundColor(ThemeColorHelper::currentThemeColor());
    button->setTitleForState(std::string("确定"), ui::ControlStateNormal);
    button->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    button->addTargetActionForControlEvents(
        [action = std::move(action)](ui::Control&) {
            // An empty std::function throws when called, so a bar made without an action ignores
            // the tap.
            if (action) action();
        },
        ui::ControlEventTouchUpInside);
    bar->addSubview(button);
    return bar;
}

// Builds a mask from four strips to the left, right, top and bottom of the square. A layer shows
// only where its mask is painted, so the dimming stays outside and the square remains clear. With
// bounds 375 wide and the square from 55 to 320, the left and right strips are each 55 wide.
void ZNImageCropperViewController::overlayClipping() {
    const ui::Rect bounds = overlayView_->bounds();
    const ui::Rect& c = cropFrame_;
    auto path = ui::BezierPath::bezierPath();
    path->appendPath(*ui::BezierPath::bezierPathWithRect({0, 0, c.origin.x, bounds.size.height}));
    path->appendPath(
        *ui::BezierPath::bezierPathWithRect({c.maxX(), 0, bounds.size.width - c.maxX(), bounds.size.height}));
    path->appendPath(*ui::BezierPath::bezierPathWithRect({0, 0, bounds.size.width, c.origin.y}));
    path->appendPath(
        *ui::BezierPath::bezierPathWithRect({0, c.maxY(), bounds.size.width, bounds.size.height - c.maxY()}));
    auto mask = ui::ShapeLayer::create();
    mask->setFrame(bounds);
    mask->setFillColor(ui::Color{0, 0, 0, 1});
    mask->setPath(path);
    overlayView_->layer()->setMask(mask);
}

void ZNImageCropperViewController::submitAction() {
    if (editBlock_) {
        // The copy keeps the function alive while it runs, even if the call replaces editBlock_.
        auto block = editBlock_;
        // The argument is null when nothing could be cut, so the receiver has to allow for that.
        // The screen is popped afterwards in either case.
        block(getSubImage());
    }
    popViewController();
}

void ZNImageCropperViewController::settleImageAt(ui::Rect frame) {
    auto imageView = showImgView_;
    ui::View::animateWithDurationAnimations(kSpringBackDuration, [imageView, frame] {
        // A pinch leaves its scale in the transform. It is cleared before the frame is set because
        // the target frame already includes the scaled size.
        imageView->setTransform(ui::AffineTransform::identity());
        imageView->setFrame(frame);
    });
    // The target is recorded at once, without waiting for the animation, so confirming during the
    // spring back cuts the settled position.
    latestFrame_ = frame;
}

void ZNImageCropperViewController::pinchView(ui::PinchGestureRecognizer& recognizer) {
    const auto state = recognizer.state();
    if (state == ui::GestureRecognizerState::Began || state == ui::GestureRecognizerState::Changed) {
        showImgView_->setTransform(showImgView_->transform().scale(recognizer.scale(), recognizer.scale()));
        // The recognizer's scale is cumulative and has just been multiplied in. Without the reset,
        // readings of 1.1 and then 1.2 would enlarge the photo 1.32 times instead of 1.2.
        recognizer.setScale(1);
    } else if (state == ui::GestureRecognizerState::Ended) {
        // Size is corrected before position, because where the edges belong depends on the final
        // size.
        settleImageAt(handleBorderOverflow(handleScaleOverflow(showImgView_->frame())));
    }
}

void ZNImageCropperViewController::panView(ui::PanGestureRecognizer& recognizer) {
    const auto state = recognizer.state();
    if (state == ui::GestureRecognizerState::Began || state == ui::GestureRecognizerState::Changed) {
        const ui::Float cx = cropFrame_.midX(), cy = cropFrame_.midY();
        const ui::Rect frame = showImgView_->frame();
        const ui::Float r = frame.size.width / cropFrame_.size.width;
        const ui::Point centre = showImgView_->center();
        // Drag resistance: the factor is 1 when the photo is centred on the square and falls as it
        // moves away, more slowly when zoomed in. With cx = 187.5 and the photo 93.75 off centre,
        // it is 0.5 at r = 1, so a 10-point drag moves 5; at r = 2 it is 0.75.
        const ui::Float fx = 1 - std::fabs(cx - centre.x) / (r * cx);
        const ui::Float fy = 1 - std::fabs(cy - centre.y) / (r * cy);
        auto superview = showImgView_->superview();
        const ui::Point t = recognizer.translationInView(superview.get());
        showImgView_->setCenter({centre.x + t.x * fx, centre.y + t.y * fy});
        recognizer.setTranslationInView({0, 0}, superview.get());
    } else if (state == ui::GestureRecognizerState::Ended) {
        // A pan does not change the size, so only the edges need correcting.
        settleImageAt(handleBorderOverflow(showImgView_->frame()));
    }
}

// Brings the size between oldFrame_ and largeFrame_ while keeping the frame's centre. Comparing
// widths is enough because all these frames share the photo's proportions. With limits of 265 and
// 795, a width of 200 becomes 265 and one of 900 becomes 795.
ui::Rect ZNImageCropperViewController::handleScaleOverflow(ui::Rect frame) const {
    const ui::Point centre{frame.midX(), frame.midY()};
    if (frame.size.width < oldFrame_.size.width) frame.size = oldFrame_.size;
    if (largeFrame_.size.width < frame.size.width) frame.size = largeFrame_.size;
    frame.origin = {centre.x - frame.size.width / 2, centre.y - frame.size.height / 2};
    return frame;
}

ui::Rect ZNImageCropperViewController::handleBorderOverflow(ui::Rect frame) const {
    const ui::Rect& c = cropFrame_;
    // Each edge of the photo is pulled back to the square if it has moved inside it. With the
    // square from 55 to 320 and a photo 530 wide, x = 70 becomes 55, while x = -230 ends at 300
    // and is moved to -210.
    if (frame.origin.x > c.origin.x) frame.origin.x = c.origin.x;
    if (frame.maxX() < c.maxX()) frame.origin.x = c.maxX() - frame.size.width;
    if (frame.origin.y > c.origin.y) frame.origin.y = c.origin.y;
    if (frame.maxY() < c.maxY()) frame.origin.y = c.maxY() - frame.size.height;
    const ui::Rect shown = showImgView_ ? showImgView_->frame() : frame;
    // A wide photo can be lower than the square, and the edge rules above would then push it
    // against one side. It is centred vertically instead.
    if (shown.size.width > shown.size.height && frame.size.height <= c.size.height)
        frame.origin.y = c.origin.y + (c.size.height - frame.size.height) / 2;
    return frame;
}

std::shared_ptr<ui::Image> ZNImageCropperViewController::getSubImage() const {
    const ui::Rect& c = cropFrame_;
    const ui::Size source = originalImage_->size();
    // Screen points per photo point; dividing by it takes the square back into the photo. A
    // 1060-wide photo shown 530 wide gives 0.5, so a 265 square covers 530 photo points.
    const ui::Float s = latestFrame_.size.width / source.width;
    ui::Float x = (c.origin.x - latestFrame_.origin.x) / s, y = (c.origin.y - latestFrame_.origin.y) / s;
    ui::Float w = c.size.width / s, h = c.size.height / s;
    if (latestFrame_.size.width < c.size.width) {
        const ui::Float n = source.width;
        x = 0;
        y = y + (h - n) / 2;
        w = h = n;
    }
    // When the photo is lower than the square, the cut shrinks to the photo's full height, centred
    // across the framed width. A 400x300 photo that just fills the square's width starts with w =
    // 400 and x = 0, and ends as 300x300 from x = 50, without empty bands.
    if (latestFrame_.size.height < c.size.height) {
        const ui::Float n = source.height;
        x = x + (w - n) / 2;
        y = 0;
        w = h = n;
    }
    // Points of the photo to its pixels; the cut stays inside the bitmap.
    const ui::Float k = originalImage_->scale();
    ui::Rect pixels{std::round(x * k), std::round(y * k), std::round(w * k), std::round(h * k)};
    const ui::Rect whole{0, 0, static_cast<ui::Float>(originalImage_->pixelWidth()),
                         static_cast<ui::Float>(originalImage_->pixelHeight())};
    pixels = pixels.intersection(whole);
    // Less than one pixel in either direction leaves nothing to cut.
    if (pixels.size.width < 1 || pixels.size.height < 1) return nullptr;
    auto cut = originalImage_->croppedToPixelRect(pixels);
    // At scale 1 the result's size in points equals its size in pixels, whatever the photo's own
    // scale.
    return cut ? cut->withScale(1) : nullptr;
}

}  // namespace kvr
