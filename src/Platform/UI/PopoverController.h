#pragma once
// A pad's pop-over: the content controller's view in a rounded card beside the rectangle
// it was presented from, with an arrow pointing at it, over the window. A tap outside the
// card dismisses it; the content hears its appearance calls. Main thread only.

#include <functional>
#include <memory>

#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/Object.h"

namespace ui {

class View;
class ViewController;

enum PopoverArrowDirection : unsigned { PopoverArrowDirectionUp = 1, PopoverArrowDirectionDown = 2,
                                        PopoverArrowDirectionAny = 15 };

class PopoverController : public Object {
public:
    static constexpr Float kArrowHeight = 13;
    static constexpr Float kMargin = 10;

    static std::shared_ptr<PopoverController> initWithContentViewController(std::shared_ptr<ViewController> content) {
        return make<PopoverController>(std::move(content));
    }

    const std::shared_ptr<ViewController>& contentViewController() const { return content_; }
    Size popoverContentSize() const { return contentSize_; }
    void setPopoverContentSize(Size size) { contentSize_ = size; }
    const Color& backgroundColor() const { return background_; }
    void setBackgroundColor(const Color& color) { background_ = color; }
    // Runs after a tap outside dismissed the pop-over (not after dismissPopoverAnimated).
    void setDidDismissHandler(std::function<void()> handler) { didDismiss_ = std::move(handler); }

    // `rect` is in `view`'s coordinates; the arrow points up at its bottom edge (down at its
    // top when only that is allowed). Nothing happens when `view` is in no window.
    void presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(const Rect& rect, const std::shared_ptr<View>& view,
                                                                     unsigned directions, bool animated);
    void dismissPopoverAnimated(bool animated);
    bool isPopoverVisible() const { return backdrop_ != nullptr; }
    // The card that holds the content (nullptr while not shown).
    const std::shared_ptr<View>& cardView() const { return card_; }

protected:
    explicit PopoverController(std::shared_ptr<ViewController> content) : content_(std::move(content)) {}

private:
    std::shared_ptr<ViewController> content_;
    Size contentSize_{320, 480};
    Color background_ = Color::whiteColor();
    std::function<void()> didDismiss_;
    std::shared_ptr<View> backdrop_, card_;
};

}  // namespace ui
