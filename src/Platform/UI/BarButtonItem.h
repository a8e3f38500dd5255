#pragma once
// A button of a navigation bar: a title, an image or a custom view, and a target action.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/Object.h"

namespace ui {

class Image;
class View;

enum class BarButtonItemStyle { Plain = 0, Bordered = 1, Done = 2 };

class BarButtonItem : public Object {
public:
    using Action = std::function<void(BarButtonItem& sender)>;

    static std::shared_ptr<BarButtonItem> initWithTitleStyleTargetAction(const std::string& title,
                                                                         BarButtonItemStyle style, const void* target,
                                                                         Action action);
    static std::shared_ptr<BarButtonItem> initWithImageStyleTargetAction(std::shared_ptr<Image> image,
                                                                         BarButtonItemStyle style, const void* target,
                                                                         Action action);
    // The view is shown as it is; taps go to the view, not to the item's action.
    static std::shared_ptr<BarButtonItem> initWithCustomView(std::shared_ptr<View> view);

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> image);
    const std::shared_ptr<View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> view);
    BarButtonItemStyle style() const { return style_; }
    void setStyle(BarButtonItemStyle style);
    // nullopt: the bar's tint.
    std::optional<Color> tintColor() const { return tintColor_; }
    void setTintColor(std::optional<Color> color);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }

    const void* target() const { return target_; }
    void setTarget(const void* target) { target_ = target; }
    const Action& action() const { return action_; }
    void setAction(Action action) { action_ = std::move(action); }
    // Runs the action when enabled; false when nothing ran.
    bool performAction();

    // The view standing for the item in a bar (its custom view or the button the bar made);
    // nullptr while it is in no bar.
    std::shared_ptr<View> view() const;
    // Bars showing the item: the view they made, and what to call when the item changes.
    void attachView(const std::shared_ptr<View>& view) { view_ = view; }
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

protected:
    BarButtonItem() = default;

private:
    void notify() {
        if (changed_) changed_();
    }

    std::string title_;
    std::shared_ptr<Image> image_;
    std::shared_ptr<View> customView_;
    BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
    std::optional<Color> tintColor_;
    bool enabled_ = true;
    long tag_ = 0;
    const void* target_ = nullptr;
    Action action_;
    std::weak_ptr<View> view_;
    std::function<void()> changed_;
};

}  // namespace ui
