/*
 * Turns a stack of navigation items into the views and drawing of one bar. Changes to the stack,
 * to a watched item or to the title's looks end in rebuild(), which drops the shown views, makes
 * new ones from the top item and lays them out. layoutSubviews() places buttons from both edges
 * inward and fits the title between them, while drawRect() paints only the background and the
 * bottom line. Callbacks given to items and buttons hold the bar weakly, so they do not keep it
 * alive.
 */
#include "Platform/UI/NavigationBar.h"

#include <algorithm>

#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationItem.h"

namespace ui {

namespace {
constexpr Float kSideMargin = 8;
constexpr Float kItemGap = 6;
constexpr Float kMinButtonWidth = 30;
}  // namespace

NavigationBar::NavigationBar(const Rect& frame) : View(frame) {}

// Items can outlive the bar, so those still in the stack lose their handlers here; popped ones
// lost theirs when they left.
NavigationBar::~NavigationBar() {
    for (auto& item : items_) item->setChangeHandler({});
}

// The label must exist before rebuild(), which returns early without it. It stays a subview for
// the bar's whole life; later rebuilds only change its text, looks and hidden flag.
void NavigationBar::init() {
    View::init();
    titleLabel_ = Label::create();
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setLineBreakMode(LineBreakMode::TruncateTail);
    addSubview(titleLabel_);
    rebuild();
}

// The bar owns the item and the item holds this handler, so a strong capture would be a cycle that
// frees neither.
void NavigationBar::watch(const std::shared_ptr<NavigationItem>& item) {
    std::weak_ptr<NavigationBar> weak = sharedAs<NavigationBar>();
    item->setChangeHandler([weak] {
        if (auto bar = weak.lock()) bar->rebuild();
    });
}

void NavigationBar::setItemsAnimated(std::vector<std::shared_ptr<NavigationItem>> items, bool) {
    // Old items are let go first, so a dropped one can no longer rebuild this bar; one that is in
    // both lists is watched again below.
    for (auto& item : items_) item->setChangeHandler({});
    items_.clear();
    for (auto& item : items)
        if (item) items_.push_back(std::move(item));
    for (auto& item : items_) watch(item);
    rebuild();
}

void NavigationBar::pushNavigationItemAnimated(const std::shared_ptr<NavigationItem>& item, bool) {
    if (!item || std::find(items_.begin(), items_.end(), item) != items_.end()) return;
    items_.push_back(item);
    watch(item);
    rebuild();
}

std::shared_ptr<NavigationItem> NavigationBar::popNavigationItemAnimated(bool) {
    // Unlike the controller's pop, this may take the last item and leave the bar empty.
    if (items_.empty()) return nullptr;
    auto item = items_.back();
    items_.pop_back();
    item->setChangeHandler({});
    // The item below may still be watched by another bar's push; take it back.
    if (auto top = topItem()) watch(top);
    rebuild();
    return item;
}

void NavigationBar::setBarStyle(BarStyle style) {
    barStyle_ = style;
    // The navigation controller paints the status bar area and places content after these.
    if (auto s = superview()) s->setNeedsLayout();
    rebuild();
    setNeedsDisplay();
}
void NavigationBar::setBarTintColor(std::optional<Color> color) {
    barTintColor_ = color;
    // The navigation controller paints the status bar area and places content after these.
    if (auto s = superview()) s->setNeedsLayout();
    setNeedsDisplay();
}
void NavigationBar::setBackgroundImageForBarMetrics(std::shared_ptr<Image> image, BarMetrics metrics) {
    if (metrics == BarMetrics::Compact || metrics == BarMetrics::CompactPrompt)
        compactBackgroundImage_ = std::move(image);
    else
        backgroundImage_ = std::move(image);
    // The controller's layout takes the colour off the status bar backdrop while a default image
    // is set, so it must run again.
    if (auto s = superview()) s->setNeedsLayout();
    setNeedsDisplay();
}
std::shared_ptr<Image> NavigationBar::backgroundImageForBarMetrics(BarMetrics metrics) const {
    if (metrics == BarMetrics::Compact || metrics == BarMetrics::CompactPrompt) return compactBackgroundImage_;
    return backgroundImage_;
}
void NavigationBar::setShadowImage(std::shared_ptr<Image> image) {
    shadowImage_ = std::move(image);
    setNeedsDisplay();
}
void NavigationBar::setTranslucent(bool translucent) {
    translucent_ = translucent;
    // The navigation controller paints the status bar area and places content after these.
    if (auto s = superview()) s->setNeedsLayout();
    setNeedsDisplay();
}
void NavigationBar::setTitleTextAttributes(const TextAttributes& attributes) {
    titleAttributes_ = attributes;
    rebuild();
}

// A tint colour wins and is returned with its own alpha, whatever translucent_ says. Otherwise the
// default style gives white 0.97 and the black style 0.1, at alpha 0.94 when translucent.
Color NavigationBar::backgroundFillColor() const {
    if (barTintColor_) return *barTintColor_;
    Color base = barStyle_ == BarStyle::Black ? Color::white(0.1) : Color::white(0.97);
    return translucent_ ? base.withAlpha(0.94) : base;
}

std::string NavigationBar::backButtonTitle() const {
    auto back = backItem();
    if (!back) return {};
    if (auto b = back->backBarButtonItem()) return b->title();
    // The limit counts bytes, not characters: in UTF-8, 12 three-byte characters make 36 and fit,
    // while 13 make 39 and give "Back".
    if (!back->title().empty() && back->title().size() <= 36) return back->title();
    return "Back";
}

// Gives the view for one bar button: the item's own custom view, used again in later rebuilds, or
// a button made anew each time. Either way the item's changes lead back to rebuild().
std::shared_ptr<View> NavigationBar::viewForItem(const std::shared_ptr<BarButtonItem>& item) {
    std::weak_ptr<BarButtonItem> weakItem = item;
    item->setChangeHandler([weak = std::weak_ptr<NavigationBar>(sharedAs<NavigationBar>())] {
        if (auto bar = weak.lock()) bar->rebuild();
    });
    if (auto custom = item->customView()) {
        item->attachView(custom);
        return custom;
    }
    auto button = Button::buttonWithType(ButtonType::System);
    if (item->image()) {
        auto image = item->image();
        if (image->renderingMode() == ImageRenderingMode::Automatic)
            image = image->imageWithRenderingMode(ImageRenderingMode::AlwaysTemplate);
        button->setImageForState(image, ControlStateNormal);
    } else {
        button->setTitleForState(item->title(), ControlStateNormal);
        button->titleLabel()->setFont(item->style() == BarButtonItemStyle::Done ? Font::boldSystemFontOfSize(17)
                                                                                : Font::systemFontOfSize(17));
    }
    if (item->tintColor()) button->setTintColor(item->tintColor());
    button->setEnabled(item->isEnabled());
    button->addTargetActionForControlEvents(
        [weakItem](Control&) {
            if (auto i = weakItem.lock()) i->performAction();
        },
        ControlEventTouchUpInside);
    item->attachView(button);
    return button;
}

void NavigationBar::back() {
    if (backHandler_) {
        // The copy keeps the function alive while it runs, even if the call replaces backHandler_.
        auto handler = backHandler_;
        handler();
    } else {
        popNavigationItemAnimated(true);
    }
}

void NavigationBar::rebuild() {
    if (!titleLabel_) return;
    // Old views must come off before new ones go on: a custom view or title view may be the same
    // object in both sets, and removing it later would take it off the bar.
    for (auto& v : leftViews_) v->removeFromSuperview();
    for (auto& v : rightViews_) v->removeFromSuperview();
    leftViews_.clear();
    rightViews_.clear();
    if (titleView_) titleView_->removeFromSuperview();
    titleView_.reset();
    if (backButton_) backButton_->removeFromSuperview();
    backButton_.reset();

    auto top = topItem();
    FontPtr font = titleAttributes_.font ? titleAttributes_.font : Font::boldSystemFontOfSize(17);
    titleLabel_->setFont(font);
    Color fallback = barStyle_ == BarStyle::Black ? Color::whiteColor() : Color::black();
    titleLabel_->setTextColor(titleAttributes_.foregroundColor.value_or(fallback));
    titleLabel_->setText(top ? top->title() : std::string());
    titleLabel_->setHidden(!top || top->titleView());
    if (top && top->titleView()) {
        titleView_ = top->titleView();
        addSubview(titleView_);
    }
    if (top) {
        for (auto& item : top->leftBarButtonItems()) leftViews_.push_back(viewForItem(item));
        for (auto& item : top->rightBarButtonItems()) rightViews_.push_back(viewForItem(item));
        // The back button needs three things: no left views, a top item that does not hide it, and
        // a second item below.
        if (leftViews_.empty() && !top->hidesBackButton() && backItem()) {
            backButton_ = Button::buttonWithType(ButtonType::System);
            backButton_->setTitleForState("\u2039 " + backButtonTitle(), ControlStateNormal);
            backButton_->titleLabel()->setFont(Font::systemFontOfSize(17));
            std::weak_ptr<NavigationBar> weak = sharedAs<NavigationBar>();
            backButton_->addTargetActionForControlEvents(
                [weak](Control&) {
                    if (auto bar = weak.lock()) bar->back();
                },
                ControlEventTouchUpInside);
            addSubview(backButton_);
        }
    }
    for (auto& v : leftViews_) addSubview(v);
    for (auto& v : rightViews_) addSubview(v);
    setNeedsLayout();
    layoutIfNeeded();
    setNeedsDisplay();
}

void NavigationBar::layoutSubviews() {
    View::layoutSubviews();
    Rect b = bounds();
    // Centres a view vertically at x and returns its width so the caller can move the edge. A view
    // that has a size keeps it; an empty one is measured, so a fit of 20 by 18 on a 44-high bar
    // becomes 30 by 30 at y 7.
    auto place = [&](const std::shared_ptr<View>& v, Float x, bool fromRight) {
        Size s = v->frame().size;
        if (s.width <= 0 || s.height <= 0) {  // bar-made buttons start empty
            Size fit = v->sizeThatFits(b.size);
            s = {std::max(fit.width, kMinButtonWidth), std::min(std::max(fit.height, Float(30)), b.size.height)};
        }
        Float left = fromRight ? x - s.width : x;
        v->setFrame(Rect(left, (b.size.height - s.height) / 2, s.width, s.height));
        return s.width;
    };
    Float leftEdge = kSideMargin;
    if (backButton_) leftEdge += place(backButton_, leftEdge, false) + kItemGap;
    for (auto& v : leftViews_) leftEdge += place(v, leftEdge, false) + kItemGap;
    Float rightEdge = b.size.width - kSideMargin;
    for (auto& v : rightViews_) rightEdge -= place(v, rightEdge, true) + kItemGap;

    // The title is centred on the bar, and moves (then shrinks) to stay clear of the buttons.
    std::shared_ptr<View> title = titleView_ ? titleView_ : std::static_pointer_cast<View>(titleLabel_);
    Size want = titleView_ && titleView_->frame().size.width > 0 ? titleView_->frame().size
                                                                 : title->sizeThatFits(b.size);
    Float room = std::max(Float(0), rightEdge - leftEdge);
    Float w = std::min(want.width, room);
    Float h = std::min(titleView_ ? want.height : b.size.height, b.size.height);
    Float x = (b.size.width - w) / 2;
    // If the buttons overlap, rightEdge is below leftEdge; the inner max then keeps the upper
    // bound from falling under the lower one, as std::clamp requires.
    x = std::clamp(x, leftEdge, std::max(leftEdge, rightEdge - w));
    // A title label too long to stay centred is cut on both sides of the centre rather than
    // pushed off it beside a wide button, unless that would leave it less than half the room.
    const Float inset = std::max(leftEdge, b.size.width - rightEdge);
    const Float centred = std::max(Float(0), b.size.width - 2 * inset);
    // On a 320-wide bar with edges at 100 and 312, room is 212 and centred is 120. A label wanting
    // 200 was clamped to x 100; as 120 is at least 106, it becomes 120 wide at x 100, which is
    // centred. With a left edge of 150, centred is 20, under half of 162, so the label stays at x
    // 150 with width 162.
    if (!titleView_ && want.width > centred && centred >= room / 2) {
        w = centred;
        x = inset;
    }
    title->setFrame(Rect(x, (b.size.height - h) / 2, w, h));
}

void NavigationBar::drawRect(GraphicsContext& ctx, const Rect& rect) {
    (void)rect;
    Rect b = bounds();
    if (backgroundImage_) {
        ctx.drawImageInRect(*backgroundImage_, b);
    } else {
        ctx.setFillColor(backgroundFillColor());
        ctx.fillRect(b);
    }
    Rect line(0, b.size.height - 0.5, b.size.width, 0.5);
    if (shadowImage_) {
        Float h = shadowImage_->size().height;
        // Drawn inside the bar's bottom edge at the image's own height and stretched to the bar's
        // width. An image of zero height draws nothing, and the default line stays off too.
        if (h > 0) ctx.drawImageInRect(*shadowImage_, Rect(0, b.size.height - h, b.size.width, h));
    } else if (!backgroundImage_) {
        ctx.setFillColor(Color::white(0, 0.3));
        ctx.fillRect(line);
    }
}

}  // namespace ui
