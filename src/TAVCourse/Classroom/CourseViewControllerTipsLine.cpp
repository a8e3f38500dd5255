/*
 * Shows one short text at a time in a translucent strip on the classroom's root view and hides it
 * again by a timer on the main run loop. showTips() cancels the pending hide, gets the strip from
 * tipsView(), sets the text and starts a new timer. dismissTask_ ties these calls together: it
 * holds the id of the one pending hide, or 0. The strip is hidden rather than removed, so later
 * tips reuse the same view.
 */
#include "TAVCourse/Classroom/CourseViewControllerTipsLine.h"

#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/View.h"

namespace kvr {

std::shared_ptr<CourseViewControllerTipsLine> CourseViewControllerTipsLine::create(
    const std::shared_ptr<ui::View>& rootView) {
    std::shared_ptr<CourseViewControllerTipsLine> line(new CourseViewControllerTipsLine());
    line->rootView_ = rootView;
    return line;
}

// Cancelling here keeps the run loop from holding a task that no longer has anything to hide.
CourseViewControllerTipsLine::~CourseViewControllerTipsLine() { cancelDismiss(); }

std::shared_ptr<ui::View> CourseViewControllerTipsLine::tipsView() {
    if (tipsView_) return tipsView_;
    auto root = rootView_.lock();
    if (!root) return nullptr;
    // Before the first layout the root may have no width, so the screen's is used. On a width of
    // 1024 the strip is 1024 - 90 - 28 = 906 points wide; the flexible width then follows later
    // size changes.
    const ui::Float width = root->bounds().size.width > 0 ? root->bounds().size.width
                                                           : ui::Screen::mainScreen().bounds().size.width;
    tipsView_ = ui::View::create({kTipsLeft, kTipsTop, width - kTipsLeft - kTipsRightGap, kTipsHeight});
    tipsView_->setBackgroundColor(ui::Color::fromHex("222222", 0.7));
    tipsView_->setUserInteractionEnabled(false);
    tipsView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth);
    auto label = ui::Label::create(tipsView_->bounds());
    label->setFont(ui::Font::systemFontOfSize(15));
    label->setTextColor(ui::Color::white(1));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    tipsView_->addSubview(label);
    root->addSubview(tipsView_);
    return tipsView_;
}

std::shared_ptr<ui::Label> CourseViewControllerTipsLine::tipsLabel() const {
    if (!tipsView_ || tipsView_->subviews().empty()) return nullptr;
    // Relies on tipsView() adding the label first. Another subview placed before it would make
    // this cast return null, and texts would no longer be set.
    return std::dynamic_pointer_cast<ui::Label>(tipsView_->subviews().front());
}

bool CourseViewControllerTipsLine::isShowing() const { return tipsView_ && !tipsView_->isHidden(); }

void CourseViewControllerTipsLine::showTips(const std::string& text) {
    cancelDismiss();
    auto line = tipsView();
    if (!line) return;
    if (auto label = tipsLabel()) label->setText(text);
    line->setHidden(false);
    std::weak_ptr<CourseViewControllerTipsLine> weak = weak_from_this();
    std::weak_ptr<ui::View> weakLine = line;
    dismissTask_ = pf::RunLoop::main().postAfter(kTipsSeconds, [weak, weakLine] {
        auto self = weak.lock();
        if (!self) return;
        // The task is already running, so its id is spent. Clearing it keeps a later
        // cancelDismiss() from cancelling an old id.
        self->dismissTask_ = 0;
        self->dismissTips(weakLine.lock());
    });
}

void CourseViewControllerTipsLine::dismissTips(const std::shared_ptr<ui::View>& view) {
    if (view) view->setHidden(true);
}

void CourseViewControllerTipsLine::cancelDismiss() {
    if (dismissTask_ != 0) pf::RunLoop::main().cancel(dismissTask_);
    dismissTask_ = 0;
}

}  // namespace kvr
