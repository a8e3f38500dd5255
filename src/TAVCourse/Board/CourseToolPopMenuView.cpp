/*
 * Shows a list of text items as a pop-up above an anchor view and reports the index of the tapped
 * one. The factory works out the frame and remembers the window, init builds one button per item,
 * and show puts a full-window backdrop and then the menu into that window. A tap on an item goes
 * to the delegate and then closes the menu, while a tap on the backdrop only closes it. The window
 * is held weakly, so show does nothing once it is gone.
 */
#include "TAVCourse/Board/CourseToolPopMenuView.h"

#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Window.h"
#include "TAVCourse/Board/PaintingBrushView.h"

namespace kvr {

namespace {
// Falls back to the top visible window when there is no anchor or the anchor is not in a window.
std::shared_ptr<ui::Window> courseToolPopMenuWindowOf(const std::shared_ptr<ui::View>& anchor) {
    if (anchor) {
        if (auto window = anchor->window()) return window;
    }
    return ui::Application::shared().topVisibleWindow(true);
}
}  // namespace

std::shared_ptr<CourseToolPopMenuView> CourseToolPopMenuView::initWithDataSourceAndFromBtn(
    const std::vector<std::string>& items, const std::shared_ptr<ui::View>& anchor) {
    auto window = courseToolPopMenuWindowOf(anchor);
    ui::Rect at;
    if (anchor) at = anchor->convertRectToView(anchor->bounds(), window.get());
    // Three items give 3 * 64 + 8 = 200. An anchor at x 100, y 500 and 40 wide then puts the menu
    // at x 100 + 20 - 85 = 35 and y 500 - 200 - 2 = 298.
    const ui::Float h = kCourseToolPopMenuRow * static_cast<ui::Float>(items.size()) + 8;
    const ui::Rect frame{at.origin.x + at.size.width / 2 - kCourseToolPopMenuWidth / 2, at.origin.y - h - 2,
                         kCourseToolPopMenuWidth, h};
    return ui::make<CourseToolPopMenuView>(frame, items, window);
}

void CourseToolPopMenuView::init() {
    View::init();
    setBackgroundColor(ui::Color::clear());
    std::weak_ptr<CourseToolPopMenuView> weakSelf = sharedAs<CourseToolPopMenuView>();
    const ui::Color line = ui::Color::rgb255(223, 223, 223);
    for (std::size_t i = 0; i < dataSource_.size(); ++i) {
        const ui::Float y = kCourseToolPopMenuRow * static_cast<ui::Float>(i);
        if (i > 0) {
            auto separator = ui::View::create({0, y, kCourseToolPopMenuWidth, 1});
            separator->setBackgroundColor(line);
            addSubview(separator);
        }
        // Starts one point below the row's top so that the separator stays visible: for the second
        // row the line is at 64 and the button runs from 65 to 128.
        auto button = ui::Button::create({1, y + 1, kCourseToolPopMenuWidth - 2, kCourseToolPopMenuRow - 1});
        button->setTitleForState(dataSource_[i], ui::ControlStateNormal);
        button->setTitleColorForState(ui::Color::gray(), ui::ControlStateNormal);
        button->titleLabel()->setFont(ui::Font::systemFontOfSize(17));
        button->setBackgroundColor(ui::Color::whiteColor());
        button->setTag(static_cast<long>(i));
        // Captured by value, because the closure runs long after the loop has ended.
        const long index = static_cast<long>(i);
        button->addTargetActionForControlEvents(
            [weakSelf, index](ui::Control&) {
                if (auto self = weakSelf.lock()) self->itemClick(index);
            },
            ui::ControlEventTouchUpInside);
        addSubview(button);
        itemButtons_.push_back(button);
    }
}

void CourseToolPopMenuView::show() {
    auto window = window_.lock();
    if (!window) return;
    std::weak_ptr<CourseToolPopMenuView> weakSelf = sharedAs<CourseToolPopMenuView>();
    btnBackground_ = ui::Button::create(window->bounds());
    btnBackground_->setBackgroundColor(ui::Color::clear());
    btnBackground_->addTargetActionForControlEvents(
        [weakSelf](ui::Control&) {
            if (auto self = weakSelf.lock()) self->close();
        },
        ui::ControlEventTouchUpInside);
    // The backdrop goes in first so that the menu lies in front of it and its items get their own
    // taps.
    window->addSubview(btnBackground_);
    window->addSubview(sharedAs<CourseToolPopMenuView>());
}

void CourseToolPopMenuView::close() {
    // Leaving the superview may drop the last other reference; this one keeps the object alive
    // until the method returns.
    auto self = sharedAs<CourseToolPopMenuView>();
    if (btnBackground_) btnBackground_->removeFromSuperview();
    removeFromSuperview();
}

void CourseToolPopMenuView::itemClick(long index) {
    // Held across the delegate call too, since the delegate may let go of the menu before close
    // runs.
    auto self = sharedAs<CourseToolPopMenuView>();
    if (auto owner = delegate()) owner->clickMenuWithIndex(static_cast<int>(index));
    close();
}

void CourseToolPopMenuView::drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) {
    View::drawRect(ctx, rect);
    PaintingBrushView::drawBalloonWithSize(ctx, bounds().size);
}

}  // namespace kvr
