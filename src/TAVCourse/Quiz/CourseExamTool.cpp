/*
 * Builds the picker's rows from a fixed list of quiz types and draws the callout behind them.
 * init() fills the list first, because the frame height, the row buttons and the lookup in click()
 * all depend on it. show() puts a window-sized button under the picker, so a tap outside the rows
 * ends in close(), while a tap on a row ends in click(). Both ways finish in removeBoth(), which
 * takes the two views off the window.
 */
#include "TAVCourse/Quiz/CourseExamTool.h"

#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Window.h"

namespace kvr {

namespace {

// Width of the strip on the left that is kept for the arrow; the rows begin to the right of it.
constexpr ui::Float kCourseExamToolArrow = 8;
constexpr ui::Float kCourseExamToolRow = 50;
constexpr ui::Float kCourseExamToolWidth = 158;
constexpr ui::Float kCourseExamToolLineInset = 20;

// Prefers the window of the application delegate and falls back to the key window, so the result
// can be null when neither exists.
std::shared_ptr<ui::Window> courseExamToolWindow() {
    auto& app = ui::Application::shared();
    if (auto d = app.delegate())
        if (auto w = d->window()) return w;
    return app.keyWindow();
}

}  // namespace

void CourseExamTool::init() {
    View::init();
    // The type is not the row index: the third row has tag 2 but type 4.
    dataSource_ = {{"单选题", 1}, {"多选题", 2}, {"一般性调查", 4}};
    setClipsToBounds(true);
    setBackgroundColor(std::nullopt);
    setOpaque(false);
    resetFrame(anchor_);
    container_ = ui::View::create();
    addSubview(container_);
    for (std::size_t i = 0; i < dataSource_.size(); ++i) {
        if (i > 0) {
            auto line = ui::View::create();
            line->setBackgroundColor(ui::Color::rgb255(153, 153, 153));
            container_->addSubview(line);
            lines_.push_back(line);
        }
        auto button = ui::Button::create();
        button->setTitleForState(dataSource_[i].name, ui::ControlStateNormal);
        button->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
        button->titleLabel()->setFont(ui::Font::systemFontOfSize(16));
        button->setTag(long(i));
        // The picker owns its row buttons, so a strong capture in their handlers would keep it
        // alive in a cycle.
        std::weak_ptr<CourseExamTool> weak = sharedAs<CourseExamTool>();
        button->addTargetActionForControlEvents(
            [weak](ui::Control& sender) {
                if (auto self = weak.lock()) self->click(static_cast<ui::Button&>(sender));
            },
            ui::ControlEventTouchUpInside);
        container_->addSubview(button);
        rowButtons_.push_back(button);
    }
}

// Places the picker 5 to the right of the anchor and centres it vertically on it. Three rows of 50
// with two separators of 1 give a height of 152, so an anchor at x 100, y 200, sized 40 by 40,
// puts the origin at x 145, y 144.
void CourseExamTool::resetFrame(const ui::Rect& anchor) {
    const auto n = ui::Float(dataSource_.size());
    const ui::Float h = n > 0 ? kCourseExamToolRow * n + n - 1 : 150;
    setFrame({anchor.origin.x + anchor.size.width + 5, anchor.origin.y + anchor.size.height / 2 - h / 2,
              kCourseExamToolWidth, h});
}

void CourseExamTool::layoutSubviews() {
    View::layoutSubviews();
    const ui::Rect b = bounds();
    container_->setFrame({kCourseExamToolArrow, 0, std::max<ui::Float>(0, b.size.width - kCourseExamToolArrow),
                          b.size.height});
    const ui::Float w = container_->bounds().size.width;
    const ui::Float rowH = rowButtons_.empty() ? 0 : b.size.height / ui::Float(rowButtons_.size());
    ui::Float y = 0;
    for (std::size_t i = 0; i < rowButtons_.size(); ++i) {
        // There is one separator fewer than rows: line i - 1 lies directly above row i, and the
        // first row has none.
        if (i > 0) {
            lines_[i - 1]->setFrame({kCourseExamToolLineInset, y, std::max<ui::Float>(0, w - 2 * kCourseExamToolLineInset), 1});
            y += 1;
        }
        rowButtons_[i]->setFrame({0, y, w, rowH});
        y += rowH;
    }
}

void CourseExamTool::drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) {
    View::drawRect(ctx, rect);
    const ui::Float w = bounds().size.width, h = bounds().size.height, a = kCourseExamToolArrow;
    ctx.saveGState();
    ctx.setFillColor(ui::Color::rgba(0, 0, 0, 0.8));
    ctx.setStrokeColor(ui::Color::rgba(0, 0, 0, 0.8));
    ctx.setLineWidth(0.1);
    ctx.setLineJoin(ui::LineJoin::Round);
    // The outline is built once for the fill and again for the stroke, because filling uses up the
    // current path, as in Core Graphics. With a height of 152 the arrow runs from y 63 to y 89,
    // with its tip at x 0, y 76.
    for (int pass = 0; pass < 2; ++pass) {
        ctx.beginPath();
        ctx.moveToPoint(a, 5);
        ctx.addLineToPoint(a, h / 2 - 13);
        ctx.addLineToPoint(0, h / 2);
        ctx.addLineToPoint(a, h / 2 + 13);
        ctx.addArcToPoint(a, h, w, h, 5);
        ctx.addArcToPoint(w, h, w, 0, 5);
        ctx.addArcToPoint(w, 0, a, 0, 5);
        ctx.addArcToPoint(a, 0, a, 5, 5);
        ctx.closePath();
        if (pass == 0)
            ctx.fillPath();
        else
            ctx.strokePath();
    }
    ctx.restoreGState();
}

void CourseExamTool::show() {
    auto window = courseExamToolWindow();
    if (!window) return;
    btnBackground_ = ui::Button::create(window->bounds());
    btnBackground_->setBackgroundColor(std::nullopt);
    std::weak_ptr<CourseExamTool> weak = sharedAs<CourseExamTool>();
    btnBackground_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->close();
        },
        ui::ControlEventTouchUpInside);
    // The order matters: added after the background button, the picker lies on top and its rows
    // get their own taps.
    window->addSubview(btnBackground_);
    window->addSubview(sharedView());
}

void CourseExamTool::removeBoth() {
    // Held for the rest of this call: the window may hold the last reference.
    auto keep = sharedView();
    if (btnBackground_) btnBackground_->removeFromSuperview();
    removeFromSuperview();
}

void CourseExamTool::close() {
    if (auto d = delegate()) d->courseExamToolClose();
    removeBoth();
}

// A choice is reported as a type only, without the close callback. A tag outside the list reports
// nothing but still removes the picker.
void CourseExamTool::click(ui::Button& button) {
    const long index = button.tag();
    if (index >= 0 && std::size_t(index) < dataSource_.size())
        if (auto d = delegate()) d->courseExamToolSelectIndex(dataSource_[std::size_t(index)].type);
    removeBoth();
}

}  // namespace kvr
