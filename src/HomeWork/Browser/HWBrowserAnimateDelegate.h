#pragma once
// The picture browser's opening and closing: a copy of the thumbnail's picture flies from
// the thumbnail to full width when the browser opens and back into the current page's
// thumbnail when it closes, over a black cover laid on the root screen. The browser is
// presented with the custom style (the presenting screen stays in place); this object
// runs both halves of the transition in the window, the transition's container.

#include <functional>
#include <memory>

#include "Platform/UI/Geometry.h"

namespace ui {
class View;
}

namespace kvr {

class HWBrowserAnimateDelegateProtocol {
public:
    virtual ~HWBrowserAnimateDelegateProtocol() = default;
    virtual std::shared_ptr<ui::View> browserAnimateFirstShowImageView() = 0;
    virtual ui::Rect browserAnimationFromRect() = 0;
    virtual ui::Rect browserAnimationToRect() = 0;
    virtual std::shared_ptr<ui::View> browserAnimateEndShowImageView() = 0;
    virtual ui::Rect browserAnimateEndRect() = 0;
};

class HWBrowserAnimateDelegate {
public:
    static constexpr double kAnimationDuration = 0.5;
    static constexpr const char* kNoDelegateMessage = "必须有代理对象才能执行动画";

    static std::shared_ptr<HWBrowserAnimateDelegate> create() { return std::make_shared<HWBrowserAnimateDelegate>(); }

    bool isPresented() const { return presented_; }
    std::shared_ptr<HWBrowserAnimateDelegateProtocol> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<HWBrowserAnimateDelegateProtocol>& delegate) { delegate_ = delegate; }
    std::shared_ptr<ui::View> cover() const { return cover_.lock(); }
    // What the transition reports; both animations take kAnimationDuration.
    double transitionDuration() const { return 1; }

    // Asked for the animator of either direction: this object, with `presented` set or cleared.
    HWBrowserAnimateDelegate& animationControllerForPresentedController();
    HWBrowserAnimateDelegate& animationControllerForDismissedController();

    // Opening: `browserView` is taken out of `container`, the flying view grows in its
    // place, then the browser's view is put back and `completion` runs. Without a
    // delegate the browser shows at once.
    void animatePresentation(const std::shared_ptr<ui::View>& container, const std::shared_ptr<ui::View>& browserView,
                             std::function<void()> completion = {});
    // Closing: the browser's view and the cover go at once, the flying view shrinks into
    // the end rectangle, then `completion` runs.
    void animateDismissal(const std::shared_ptr<ui::View>& container, const std::shared_ptr<ui::View>& browserView,
                          std::function<void()> completion);

private:
    bool presented_ = false;
    std::weak_ptr<HWBrowserAnimateDelegateProtocol> delegate_;
    std::weak_ptr<ui::View> cover_;
};

}  // namespace kvr
