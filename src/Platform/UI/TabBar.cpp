/*
 * Shows tab items as a row of buttons and turns taps into selections. Setting the items goes
 * through rebuild(), which replaces the buttons and ends in refresh(); a change to an item, the
 * selection or a tint needs only refresh(), which pushes the current state into the existing
 * buttons. A tap travels from the button to tapItemAtIndex, which hands the index to the tap
 * handler if there is one, and otherwise selects the item and tells the delegate. Buttons are
 * built in item order, so one index serves both lists.
 */
#include "Platform/UI/TabBar.h"

#include <algorithm>

#include "Platform/UI/Control.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TabBarItem.h"

namespace ui {

namespace {

constexpr Float kImageTop = 5;
constexpr Float kImageSide = 25;
constexpr Float kTitleHeight = 12;
constexpr Float kBadgeHeight = 18;

// One item: draws its image, holds title and badge labels.
class TabBarButton : public Control {
public:
    static std::shared_ptr<TabBarButton> create() { return make<TabBarButton>(); }

    std::shared_ptr<TabBarItem> item;
    bool isOn = false;
    Color onColor, offColor;
    std::shared_ptr<Label> title, badge;

    // Copies the item's state into the labels. The item, isOn and both colours must be set before
    // the call.
    void update() {
        title->setText(item->title());
        title->setTextColor(isOn ? onColor : offColor);
        auto& value = item->badgeValue();
        // No badge value hides the badge, while an empty string still shows it, as a small dot.
        badge->setHidden(!value);
        badge->setText(value.value_or(""));
        badge->setBackgroundColor(item->badgeColor().value_or(Color::rgb255(255, 59, 48)));
        setEnabled(item->isEnabled());
        // The badge's frame depends on its text and on the shown image, so both kinds of change
        // need a new layout.
        setNeedsLayout();
        layoutIfNeeded();
        setNeedsDisplay();
    }

    std::shared_ptr<Image> shownImage() const {
        if (isOn && item->selectedImage()) return item->selectedImage();
        return item->image();
    }

    Rect imageRect() const {
        auto image = shownImage();
        // Without an image a 25-point square stands in, which keeps the badge in its usual place.
        Size s = image ? image->size() : Size{kImageSide, kImageSide};
        s.width = std::min(s.width, bounds().size.width);
        // In a button 49 high this leaves at most 49 - 5 - 12 - 2 = 30 for the image.
        s.height = std::min(s.height, bounds().size.height - kImageTop - kTitleHeight - 2);
        return Rect((bounds().size.width - s.width) / 2, kImageTop, s.width, std::max(Float(0), s.height));
    }

    void layoutSubviews() override {
        Control::layoutSubviews();
        Rect b = bounds();
        title->setFrame(Rect(0, b.size.height - kTitleHeight - 2, b.size.width, kTitleHeight));
        Rect img = imageRect();
        // An empty badge is a 10 × 10 dot. Text 20 wide gives a badge 30 wide, and short text gets
        // at least 18, which makes a circle.
        Float w = badge->text().empty() ? 10 : std::max(kBadgeHeight, badge->sizeThatFits(b.size).width + 10);
        Float h = badge->text().empty() ? 10 : kBadgeHeight;
        badge->setFrame(Rect(img.maxX() - 6, 2, w, h));
        badge->layer()->setCornerRadius(h / 2);
    }

    void drawRect(GraphicsContext& ctx, const Rect&) override {
        auto image = shownImage();
        if (!image) return;
        // Original images keep their colours; the others show the tint in their shape.
        bool original = image->renderingMode() == ImageRenderingMode::AlwaysOriginal ||
                        (isOn && item->selectedImage() && image->renderingMode() != ImageRenderingMode::AlwaysTemplate);
        // Left empty for an original image, so that no tint is passed to the drawing call.
        std::optional<Color> tint;
        if (!original) tint = isOn ? onColor : offColor;
        ctx.drawImageInRect(*image, imageRect(), tint);
    }

protected:
    TabBarButton() : Control(Rect{}) {}
    void init() override {
        Control::init();
        title = Label::create();
        title->setFont(Font::systemFontOfSize(10));
        title->setTextAlignment(TextAlignment::Center);
        // The labels take no touches, so a tap on the title or the badge reaches the button
        // itself.
        title->setUserInteractionEnabled(false);
        addSubview(title);
        badge = Label::create();
        badge->setFont(Font::systemFontOfSize(13));
        badge->setTextColor(Color::whiteColor());
        badge->setTextAlignment(TextAlignment::Center);
        badge->setClipsToBounds(true);
        badge->setUserInteractionEnabled(false);
        addSubview(badge);
    }
};

}  // namespace

TabBar::~TabBar() {
    // Items are shared and may outlive the bar, so they must not keep its handlers.
    for (auto& item : items_) item->setChangeHandler({});
}

void TabBar::setItemsAnimated(std::vector<std::shared_ptr<TabBarItem>> items, bool) {
    // Old items are detached before the new ones are attached; an item in both lists gets its
    // handler back below.
    for (auto& item : items_) item->setChangeHandler({});
    items_.clear();
    // Null entries are dropped, so indexes count only the items kept.
    for (auto& i : items)
        if (i) items_.push_back(std::move(i));
    auto sel = selected_.lock();
    // The selection survives a new list that still contains its item.
    if (sel && std::find(items_.begin(), items_.end(), sel) == items_.end()) selected_.reset();
    std::weak_ptr<TabBar> weak = sharedAs<TabBar>();
    for (auto& item : items_)
        item->setChangeHandler([weak] {
            if (auto bar = weak.lock()) bar->refresh();
        });
    rebuild();
}

void TabBar::setSelectedItem(const std::shared_ptr<TabBarItem>& item) {
    // An item outside the bar leaves the current selection as it is; nullptr clears it.
    if (item && std::find(items_.begin(), items_.end(), item) == items_.end()) return;
    selected_ = item;
    refresh();
}

void TabBar::setUnselectedItemTintColor(std::optional<Color> color) {
    unselectedTint_ = color;
    refresh();
}
void TabBar::setBarTintColor(std::optional<Color> color) {
    barTintColor_ = color;
    setNeedsDisplay();
}
void TabBar::setBackgroundImage(std::shared_ptr<Image> image) {
    backgroundImage_ = std::move(image);
    setNeedsDisplay();
}
void TabBar::setShadowImage(std::shared_ptr<Image> image) {
    shadowImage_ = std::move(image);
    setNeedsDisplay();
}
void TabBar::setTranslucent(bool translucent) {
    translucent_ = translucent;
    setNeedsDisplay();
}

std::shared_ptr<Control> TabBar::buttonAtIndex(long index) const {
    if (index < 0 || index >= long(buttons_.size())) return nullptr;
    return buttons_[index];
}

void TabBar::tapItemAtIndex(long index) {
    if (index < 0 || index >= long(items_.size()) || !items_[index]->isEnabled()) return;
    // The handler or the delegate may release the last outside reference to the bar, so it is held
    // until the call ends.
    auto keep = sharedAs<TabBar>();
    if (tapHandler_) {
        // Calling a copy lets the handler replace tapHandler_ while it runs.
        auto handler = tapHandler_;
        handler(index);
        return;
    }
    auto item = items_[index];
    setSelectedItem(item);
    if (auto d = delegate()) d->tabBarDidSelectItem(*this, item);
}

void TabBar::rebuild() {
    for (auto& b : buttons_) b->removeFromSuperview();
    buttons_.clear();
    std::weak_ptr<TabBar> weak = sharedAs<TabBar>();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto button = TabBarButton::create();
        button->item = items_[i];
        long index = long(i);
        // The block holds the bar weakly, because the bar owns the button and a strong reference
        // would form a cycle. The index stays right because new items always bring new buttons.
        button->addTargetActionForControlEvents(
            [weak, index](Control&) {
                if (auto bar = weak.lock()) bar->tapItemAtIndex(index);
            },
            ControlEventTouchUpInside);
        addSubview(button);
        buttons_.push_back(button);
    }
    // The buttons need their frames before refresh(), since update() places the labels and the
    // badge from the button's bounds.
    setNeedsLayout();
    layoutIfNeeded();
    refresh();
}

void TabBar::refresh() {
    // With nothing selected, or the selected item gone, this is null and matches no button, as
    // items_ holds no null entries.
    auto sel = selected_.lock();
    for (auto& b : buttons_) {
        auto button = std::static_pointer_cast<TabBarButton>(b);
        button->isOn = button->item == sel;
        button->onColor = tintColor();
        button->offColor = effectiveUnselectedTint();
        button->update();
    }
}

void TabBar::layoutSubviews() {
    View::layoutSubviews();
    if (buttons_.empty()) return;
    Rect b = bounds();
    // Equal shares: four items in a bar 320 wide get 80 each.
    Float w = b.size.width / Float(buttons_.size());
    for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setFrame(Rect(w * Float(i), 0, w, b.size.height));
}

void TabBar::drawRect(GraphicsContext& ctx, const Rect&) {
    Rect b = bounds();
    if (backgroundImage_) {
        ctx.drawImageInRect(*backgroundImage_, b);
    } else {
        Color base = barTintColor_.value_or(Color::white(0.97));
        // Only the default colour is made see-through; a bar tint keeps the alpha it was given.
        ctx.setFillColor(translucent_ && !barTintColor_ ? base.withAlpha(0.94) : base);
        ctx.fillRect(b);
    }
    if (shadowImage_) {
        Float h = shadowImage_->size().height;
        if (h > 0) ctx.drawImageInRect(*shadowImage_, Rect(0, 0, b.size.width, h));
    } else if (!backgroundImage_) {
        // The thin line appears only when neither a shadow image nor a background image is set.
        ctx.setFillColor(Color::white(0, 0.3));
        ctx.fillRect(Rect(0, 0, b.size.width, 0.5));
    }
}

}  // namespace ui
