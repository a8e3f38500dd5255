/*
 * Builds bar button items and reports changes to the bar showing them. The factories fill the
 * fields directly; afterwards the setters here store the new value and then call the change
 * handler synchronously, so the handler already reads the new state. They do so even when the
 * value is unchanged. A tap reaches the stored action through performAction, which runs it with
 * the item as sender.
 */
#include "Platform/UI/BarButtonItem.h"

#include "Platform/UI/View.h"

namespace ui {

std::shared_ptr<BarButtonItem> BarButtonItem::initWithTitleStyleTargetAction(const std::string& title,
                                                                             BarButtonItemStyle style,
                                                                             const void* target, Action action) {
    auto item = make<BarButtonItem>();
    item->title_ = title;
    item->style_ = style;
    item->target_ = target;
    item->action_ = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::initWithImageStyleTargetAction(std::shared_ptr<Image> image,
                                                                             BarButtonItemStyle style,
                                                                             const void* target, Action action) {
    auto item = make<BarButtonItem>();
    item->image_ = std::move(image);
    item->style_ = style;
    item->target_ = target;
    item->action_ = std::move(action);
    return item;
}

// No action is set, so performAction returns false for such an item until setAction supplies one.
std::shared_ptr<BarButtonItem> BarButtonItem::initWithCustomView(std::shared_ptr<View> view) {
    auto item = make<BarButtonItem>();
    item->customView_ = std::move(view);
    return item;
}

void BarButtonItem::setTitle(const std::string& title) {
    title_ = title;
    notify();
}
void BarButtonItem::setImage(std::shared_ptr<Image> image) {
    image_ = std::move(image);
    notify();
}
void BarButtonItem::setCustomView(std::shared_ptr<View> view) {
    customView_ = std::move(view);
    notify();
}
void BarButtonItem::setStyle(BarButtonItemStyle style) {
    style_ = style;
    notify();
}
void BarButtonItem::setTintColor(std::optional<Color> color) {
    tintColor_ = color;
    notify();
}
void BarButtonItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    notify();
}

bool BarButtonItem::performAction() {
    if (!enabled_ || !action_) return false;
    // A copy: the action may replace itself or drop the item.
    auto keep = sharedAs<BarButtonItem>();
    // Calling action_ directly would destroy the running function object if the action called
    // setAction on its sender.
    Action action = action_;
    action(*this);
    return true;
}

// The item holds this view weakly, so the result is nullptr once its owners have released it.
std::shared_ptr<View> BarButtonItem::view() const {
    if (auto v = view_.lock()) return v;
    return nullptr;
}

}  // namespace ui
