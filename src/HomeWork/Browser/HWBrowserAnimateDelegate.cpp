#include "HomeWork/Browser/HWBrowserAnimateDelegate.h"

#include <cstdio>

#include "Platform/UI/Application.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/View.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

namespace kvr {

HWBrowserAnimateDelegate& HWBrowserAnimateDelegate::animationControllerForPresentedController() {
    presented_ = true;
    return *this;
}

HWBrowserAnimateDelegate& HWBrowserAnimateDelegate::animationControllerForDismissedController() {
    presented_ = false;
    return *this;
}

void HWBrowserAnimateDelegate::animatePresentation(const std::shared_ptr<ui::View>& container,
                                                   const std::shared_ptr<ui::View>& browserView,
                                                   std::function<void()> completion) {
    auto d = delegate();
    // Checked before anything is moved, so on this path the browser view stays wherever the caller
    // put it.
    if (!d || !container || !browserView) {
        std::fprintf(stderr, "%s\n", kNoDelegateMessage);
        if (completion) completion();
        return;
    }
    auto window = ui::Application::shared().keyWindow();
    auto root = window ? window->rootViewController() : nullptr;
    if (root && root->isViewLoaded()) {
        auto cover = ui::View::create(ui::Screen::mainScreen().bounds());
        cover->setBackgroundColor(ui::Color::black());
        root->view()->addSubview(cover);
        // The root view owns the cover; this reference doesn't keep it alive, so cover() can be
        // null when closing.
        cover_ = cover;
    }
    browserView->removeFromSuperview();
    auto flying = d->browserAnimateFirstShowImageView();
    // An empty view stands in for a missing picture, so the animation and its completion still
    // run.
    if (!flying) flying = ui::View::create();
    flying->setFrame(d->browserAnimationFromRect());
    container->addSubview(flying);
    const ui::Rect to = d->browserAnimationToRect();
    std::weak_ptr<ui::View> weakContainer = container;
    ui::View::animateWithDurationAnimationsCompletion(
        kAnimationDuration, [flying, to] { flying->setFrame(to); },
        [flying, weakContainer, browserView, completion = std::move(completion)](bool) {
            flying->removeFromSuperview();
            // If the container is gone by now, the browser view isn't added back, but completion
            // still runs.
            if (auto c = weakContainer.lock()) c->addSubview(browserView);
            if (completion) completion();
        });
}

void HWBrowserAnimateDelegate::animateDismissal(const std::shared_ptr<ui::View>& container,
                                                const std::shared_ptr<ui::View>& browserView,
                                                std::function<void()> completion) {
    auto d = delegate();
    // Even without an animation the browser view and cover must go, or the black cover would stay
    // on the root screen.
    if (!d || !container) {
        if (browserView) browserView->removeFromSuperview();
        if (auto c = cover()) c->removeFromSuperview();
        if (completion) completion();
        return;
    }
    auto flying = d->browserAnimateEndShowImageView();
    if (!flying) flying = ui::View::create();
    flying->setFrame(d->browserAnimationToRect());
    container->addSubview(flying);
    // Read before the browser view leaves its container, so the delegate is asked while that view
    // is still in place.
    const ui::Rect end = d->browserAnimateEndRect();
    if (browserView) browserView->removeFromSuperview();
    if (auto c = cover()) c->removeFromSuperview();
    ui::View::animateWithDurationAnimationsCompletion(
        kAnimationDuration, [flying, end] { flying->setFrame(end); },
        [flying, completion = std::move(completion)](bool) {
            flying->removeFromSuperview();
            if (completion) completion();
        });
}

}  // namespace kvr
