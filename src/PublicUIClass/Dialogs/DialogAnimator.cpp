#include "PublicUIClass/Dialogs/DialogAnimator.h"

#include "Platform/UI/Application.h"
#include <cmath>

#include "Platform/UI/Control.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

namespace kvr {

namespace {
ui::AffineTransform scaleOf(ui::Float s) {
    return s == 1 ? ui::AffineTransform::identity() : ui::AffineTransform::makeScale(s, s);
}
}  // namespace

bool DialogAnimator::isPad() { return ui::Screen::mainScreen().isPad(); }

ui::Rect DialogAnimator::screenBounds() { return ui::Screen::mainScreen().bounds(); }

std::shared_ptr<ui::Window> DialogAnimator::keyWindow() {
    if (auto key = ui::Application::shared().keyWindow()) return key;
    return lastWindow();
}

std::shared_ptr<ui::Window> DialogAnimator::lastWindow() {
    auto& app = ui::Application::shared();
    if (auto window = app.topVisibleWindow()) return window;
    auto windows = app.windows();
    return windows.empty() ? nullptr : windows.back();
}

std::shared_ptr<ui::Window> DialogAnimator::topNormalWindow() {
    if (auto window = ui::Application::shared().topVisibleWindow(true)) return window;
    return lastWindow();
}

std::shared_ptr<ui::Control> DialogAnimator::makeOverlay(const ui::Rect& frame, const ui::Color& color,
                                                        std::function<void()> onTap) {
    auto overlay = ui::Control::create(frame);
    overlay->setBackgroundColor(color);
    if (onTap)
        overlay->addTargetActionForControlEvents([onTap](ui::Control&) { onTap(); }, ui::ControlEventTouchUpInside);
    return overlay;
}

std::shared_ptr<ui::Control> DialogAnimator::makeDimBackdrop(std::function<void()> onTap) {
    return makeOverlay(screenBounds(), ui::Color::white(0.423, 0.7), std::move(onTap));
}

void DialogAnimator::zoom(const std::shared_ptr<ui::View>& view, ui::Float fromScale, ui::Float fromAlpha,
                          ui::Float toScale, ui::Float toAlpha, ui::Float duration, std::function<void()> alongside,
                          std::function<void(bool)> completion) {
    view->setTransform(scaleOf(fromScale));
    view->setAlpha(fromAlpha);
    zoomTo(view, toScale, toAlpha, duration, std::move(alongside), std::move(completion));
}

void DialogAnimator::zoomTo(const std::shared_ptr<ui::View>& view, ui::Float toScale, ui::Float toAlpha,
                            ui::Float duration, std::function<void()> alongside,
                            std::function<void(bool)> completion) {
    ui::View::animateWithDurationAnimationsCompletion(
        duration,
        [view, toScale, toAlpha, alongside] {
            view->setTransform(scaleOf(toScale));
            view->setAlpha(toAlpha);
            if (alongside) alongside();
        },
        [completion](bool finished) {
            if (completion) completion(finished);
        });
}

ui::Float DialogAnimator::fitHeight(const ui::Label& label, ui::Float width) {
    return std::ceil(label.sizeThatFits(ui::Size(width, 100000)).height);
}

std::shared_ptr<ui::View> DialogAnimator::line(const ui::Rect& frame, const ui::Color& color) {
    auto view = ui::View::create(frame);
    view->setBackgroundColor(color);
    return view;
}

ui::Float DialogAnimator::endX(const ui::View& view, ui::Float gap) {
    return view.frame().origin.x + view.frame().size.width + gap;
}

ui::Float DialogAnimator::endY(const ui::View& view, ui::Float gap) {
    return view.frame().origin.y + view.frame().size.height + gap;
}

}  // namespace kvr
