/*
 * Places a draggable rectangle on the application window. Creation sets the frame and attaches the
 * view; moves then follow the finger freely, and the position is corrected only when the touch
 * ends.
 */
#include "TAVCourse/Classroom/CourseCameraView.h"

#include <cstdio>
#include <mutex>

#include "Platform/UI/Application.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Touch.h"
#include "Platform/UI/Window.h"
#include "Base/Layout/UIViewCategory.h"

namespace kvr {

// The static pointer keeps this view alive for the rest of the run, even when it is taken off its
// window.
std::shared_ptr<CourseCameraView> CourseCameraView::shareCourseCameraView() {
    static std::once_flag once;
    static std::shared_ptr<CourseCameraView> shared;
    std::call_once(once, [] { shared = create(); });
    return shared;
}

void CourseCameraView::init() {
    View::init();
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    setFrame({screen.size.width - 160, 50, 160, 120});
    initUI();
    show();
}

void CourseCameraView::initUI() { setBackgroundColor(ui::Color::rgb255(255, 102, 102)); }

// With neither a delegate window nor a key window nothing is attached, and show has to be called
// again later.
void CourseCameraView::show() {
    auto& app = ui::Application::shared();
    std::shared_ptr<ui::Window> window;
    if (auto delegate = app.delegate()) window = delegate->window();
    if (!window) window = app.keyWindow();
    if (window) window->addSubview(sharedView());
}

void CourseCameraView::touchesBeganWithEvent(const ui::TouchSet&, ui::Event*) { std::fprintf(stderr, "touchesBegan\n"); }

void CourseCameraView::touchesMovedWithEvent(const ui::TouchSet& touches, ui::Event*) {
    auto parent = superview();
    if (touches.empty() || !parent) return;
    // A centre is expressed in the parent's coordinates, so the touch is converted to them.
    setCenter((*touches.begin())->locationInView(parent.get()));
}

// The axes are corrected separately, so a corner needs both. On a screen 375 wide, x 300 with
// width 160 ends at 460 and is set back to 215.
void CourseCameraView::touchesEndedWithEvent(const ui::TouchSet&, ui::Event*) {
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    const ui::Rect f = frame();
    if (f.origin.x < 0)
        UIViewCategory::setFrameX(*this, 0);
    else if (f.origin.x + f.size.width > screen.size.width)
        UIViewCategory::setFrameX(*this, screen.size.width - f.size.width);
    if (f.origin.y < 0)
        UIViewCategory::setFrameY(*this, 0);
    else if (f.origin.y + f.size.height > screen.size.height)
        UIViewCategory::setFrameY(*this, screen.size.height - f.size.height);
}

}  // namespace kvr
