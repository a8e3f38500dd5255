/*
 * Shows a two-row menu beside an anchor and passes the chosen row's type to a delegate.
 * initWithFrame sizes the view from the entry list, init fills dataSource_ from the same list and
 * builds a button for each row, and show puts the menu in the window above a clear full-size
 * button that catches outside taps. click and close both tell the delegate first and then take the
 * two views away through removeMenu.
 */
#include "TAVCourse/Board/CourseCameraTool.h"

#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Window.h"

namespace kvr {

namespace {

std::vector<CourseCameraToolItem> courseCameraToolEntries() { return {{"拍照", 0}, {"从相册选择", 1}}; }

// Prefers the application delegate's window and falls back to the key window; with neither, show
// does nothing.
std::shared_ptr<ui::Window> courseCameraToolWindow() {
    auto& app = ui::Application::shared();
    if (auto delegate = app.delegate())
        if (auto window = delegate->window()) return window;
    return app.keyWindow();
}

}  // namespace

std::shared_ptr<CourseCameraTool> CourseCameraTool::initWithFrame(const ui::Rect& anchor) {
    return ui::make<CourseCameraTool>(resetFrame(anchor, courseCameraToolEntries().size()));
}

ui::Rect CourseCameraTool::resetFrame(const ui::Rect& anchor, std::size_t entries) {
    const double n = static_cast<double>(entries);
    // A row is 50 and a gap 1, so two entries give 101. An anchor at (10, 100) of 40 by 40 then
    // yields x 55 and y 69.5. An empty list gets 150.
    const double height = entries == 0 ? 150 : n * 50 + n - 1;
    return {anchor.origin.x + anchor.size.width + 5, anchor.origin.y + anchor.size.height / 2 - height / 2, 158,
            height};
}

void CourseCameraTool::init() {
    View::init();
    // Must run before initUI, which makes the rows from dataSource_.
    configData();
    setClipsToBounds(true);
    setBackgroundColor(ui::Color::clear());
    initUI();
}

void CourseCameraTool::configData() { dataSource_ = courseCameraToolEntries(); }

const CourseCameraToolItem* CourseCameraTool::getCourseCameraToolItem(std::size_t index) const {
    return index < dataSource_.size() ? &dataSource_[index] : nullptr;
}

void CourseCameraTool::initUI() {
    const ui::Rect b = bounds();
    auto container = ui::View::create({8, 0, b.size.width - 8, b.size.height});
    addSubview(container);
    const std::size_t n = dataSource_.size();
    if (n == 0) return;
    const double width = container->bounds().size.width;
    // Undoes the sum in resetFrame: (101 - 1) / 2 is 50, so the rows start at 0 and 51 with the
    // line at 50 between them.
    const double rowHeight = (container->bounds().size.height - double(n - 1)) / double(n);
    std::weak_ptr<CourseCameraTool> weak = sharedAs<CourseCameraTool>();
    for (std::size_t i = 0; i < n; ++i) {
        const double y = double(i) * (rowHeight + 1);
        if (i > 0) {
            auto line = ui::View::create({20, y - 1, width - 40, 1});
            line->setBackgroundColor(ui::Color::rgb255(153, 153, 153));
            container->addSubview(line);
        }
        auto button = ui::Button::create({0, y, width, rowHeight});
        button->setTitleForState(dataSource_[i].name, ui::ControlStateNormal);
        button->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
        button->titleLabel()->setFont(ui::Font::systemFontOfSize(16));
        // click uses the tag as the index into dataSource_.
        button->setTag(static_cast<long>(i));
        button->addTargetActionForControlEvents(
            this,
            [weak](ui::Control& sender) {
                if (auto self = weak.lock()) self->click(static_cast<const ui::Button&>(sender));
            },
            ui::ControlEventTouchUpInside);
        container->addSubview(button);
        buttons_.push_back(button);
    }
}

void CourseCameraTool::drawLineWithRectAndContext(const ui::Rect& rect, ui::GraphicsContext& ctx) const {
    const double w = rect.size.width, h = rect.size.height;
    ctx.beginPath();
    ctx.moveToPoint(8, 5);
    // The pointer's tip is on the left edge, halfway down, and its base is 26 high at x = 8, where
    // initUI's container begins. The arcs round the four corners by 5, and the last one ends at
    // the starting point.
    ctx.addLineToPoint(8, h / 2 - 13);
    ctx.addLineToPoint(0, h / 2);
    ctx.addLineToPoint(8, h / 2 + 13);
    ctx.addArcToPoint(8, h, w, h, 5);
    ctx.addArcToPoint(w, h, w, 0, 5);
    ctx.addArcToPoint(w, 0, 8, 0, 5);
    ctx.addArcToPoint(8, 0, 8, h, 5);
    ctx.closePath();
}

void CourseCameraTool::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
    const ui::Color bubble = ui::Color::rgba(0, 0, 0, 0.8);
    ctx.setFillColor(bubble);
    ctx.setStrokeColor(bubble);
    ctx.setLineWidth(0.1);
    ctx.setLineJoin(ui::LineJoin::Round);
    drawLineWithRectAndContext(bounds(), ctx);
    ctx.fillPath();
    // Built again because filling uses up the current path, as in Core Graphics.
    drawLineWithRectAndContext(bounds(), ctx);
    ctx.strokePath();
}

void CourseCameraTool::show() {
    auto window = courseCameraToolWindow();
    if (!window) return;
    btnBackground_ = ui::Button::create(window->bounds());
    btnBackground_->setBackgroundColor(ui::Color::clear());
    std::weak_ptr<CourseCameraTool> weak = sharedAs<CourseCameraTool>();
    btnBackground_->addTargetActionForControlEvents(
        this,
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->close();
        },
        ui::ControlEventTouchUpInside);
    // The background goes in first so that the menu lies above it and its rows get their taps.
    window->addSubview(btnBackground_);
    window->addSubview(sharedView());
}

void CourseCameraTool::removeMenu() {
    // The move leaves btnBackground_ empty, so a second call finds no background to remove.
    if (auto background = std::move(btnBackground_)) background->removeFromSuperview();
    removeFromSuperview();
}

void CourseCameraTool::close() {
    auto self = sharedAs<CourseCameraTool>();  // the window may hold the last reference
    if (auto d = delegate()) d->courseCameraToolClose();
    removeMenu();
}

void CourseCameraTool::click(const ui::Button& button) {
    auto self = sharedAs<CourseCameraTool>();
    const auto* item = button.tag() >= 0 ? getCourseCameraToolItem(static_cast<std::size_t>(button.tag())) : nullptr;
    // A tag with no entry closes the menu without a report. A choice calls courseCameraToolSelect
    // only, not courseCameraToolClose.
    if (auto d = delegate(); d && item) d->courseCameraToolSelect(item->type);
    removeMenu();
}

}  // namespace kvr
