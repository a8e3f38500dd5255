// The board's seam filled with this system's views: the page cell, the quiz answer sheet
// and the quiz result panel, each behind a small adapter that speaks the board's side of
// the seam and hands the view's delegate calls to the board's quiz controller.

#include <memory>
#include <string>
#include <utility>

#include "BaseDatas/Model/PublishExamModel.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"
#include "TAVCourse/Board/CourseWareCell.h"
#include "TAVCourse/Board/CourseWare.h"
#include "TAVCourse/Quiz/CourseExamMainView.h"
#include "TAVCourse/Quiz/CourseExamOperationButtons.h"
#include "TAVCourse/Quiz/CourseExamOperationResult.h"
#include "TAVCourse/Quiz/CourseExamOperationSelectKey.h"
#include "TAVCourse/Quiz/CourseExamOperationTime.h"
#include "TAVCourse/Quiz/CourseExamOperationView.h"
#include "TAVCourse/Board/CourseWareViewParts.h"

namespace kvr {

// Default placement: the view becomes a plain subview, and nothing happens when either side is
// null. Both adapters below override it to use their view's own way of appearing.
void CourseWareViewExamSheet::showInView(const std::shared_ptr<ui::View>& parent) {
    if (auto v = view(); v && parent) parent->addSubview(v);
}

void CourseWareViewExamPanel::showInView(const std::shared_ptr<ui::View>& parent) {
    if (auto v = view(); v && parent) parent->addSubview(v);
}

namespace {

// Joins the two directions between board and answer sheet. Calls from the board go down to the
// sheet's parts (keys, clock, buttons, result line), and clicks come back up to the quiz
// controller. The adapter owns the sheet but holds the controller weakly, so a controller that
// keeps the adapter forms no ownership cycle with it.
class CourseWareViewSheetAdapter : public CourseWareViewExamSheet, public CourseExamOperationViewDelegate {
public:
    CourseWareViewSheetAdapter(std::shared_ptr<CourseExamOperationView> sheet,
                               std::weak_ptr<CourseWareViewExamEvents> events)
        : sheet_(std::move(sheet)), events_(std::move(events)) {}

    // The sheet itself is handed out, so changes the board makes to this view, such as its frame,
    // act directly on the sheet.
    std::shared_ptr<ui::View> view() override { return sheet_; }
    std::shared_ptr<PublishExamModel> publishExamModel() const override { return sheet_->publishExamModel(); }
    void setPublishExamModel(const std::shared_ptr<PublishExamModel>& exam) override {
        sheet_->setPublishExamModel(exam);
    }
    std::uint64_t examType() const override { return sheet_->type(); }
    // The answers, key count and time are read from the sheet's parts at each call. The adapter
    // keeps no copy, so read what is needed before the sheet is reset or replaced.
    std::vector<std::uint64_t> result() const override { return sheet_->courseExamOperationSelectKey()->result(); }
    std::uint64_t keyCount() const override { return sheet_->courseExamOperationSelectKey()->keyCount(); }
    std::int64_t costTime() const override { return sheet_->courseExamOperationTime()->costTime(); }
    std::int64_t buttonStyle() const override { return sheet_->courseExamOperationButtons()->style(); }
    void setButtonStyle(std::int64_t style) override { sheet_->courseExamOperationButtons()->setStyle(style); }
    void setCanEdit(bool on) override { sheet_->courseExamOperationSelectKey()->setCanEdit(on); }
    void setCanSendResult(bool on) override { sheet_->courseExamOperationButtons()->setCanSendResult(on); }
    void startTimer() override { sheet_->courseExamOperationTime()->startTimer(); }
    void stopTimer() override { sheet_->courseExamOperationTime()->stopTimer(); }
    void setKeysHidden(bool hidden) override { sheet_->courseExamOperationSelectKey()->setHidden(hidden); }
    void setClockHidden(bool hidden) override { sheet_->courseExamOperationTime()->setHidden(hidden); }
    // This and showTipLine only reveal their lines; the adapter has no call that hides them again.
    void showResultLine() override { sheet_->courseExamOperationResult()->setHidden(false); }
    void showTipLine() override { sheet_->labelTips()->setHidden(false); }
    void setTips(const std::string& text) override {
        sheet_->labelTips()->setText(text);
        sheet_->labelTips()->setHidden(false);
        // The new text may need a different amount of room, so the sheet is asked to lay itself
        // out again.
        sheet_->setNeedsLayout();
    }
    void setExamNoComplete() override { sheet_->setExamNoComplete(); }
    void showInView(const std::shared_ptr<ui::View>& parent) override { sheet_->showInView(parent); }

    // The lock keeps the controller alive for the length of the call. A click that arrives after
    // the controller is gone is dropped.
    void courseExamOperationViewClick(long code) override {
        if (auto e = events_.lock()) e->courseExamOperationViewClick(code);
    }
    void courseExamOperationNeedShot() override {
        if (auto e = events_.lock()) e->courseExamOperationNeedShot();
    }

private:
    std::shared_ptr<CourseExamOperationView> sheet_;
    std::weak_ptr<CourseWareViewExamEvents> events_;
};

// Does for the result panel what the sheet adapter does for the answer sheet: it owns the panel,
// passes the board's settings down and reports the result count up through a weak reference.
class CourseWareViewPanelAdapter : public CourseWareViewExamPanel, public CourseExamMainViewDelegate {
public:
    CourseWareViewPanelAdapter(std::shared_ptr<CourseExamMainView> panel, std::weak_ptr<CourseWareViewExamEvents> events)
        : panel_(std::move(panel)), events_(std::move(events)) {}

    std::shared_ptr<ui::View> view() override { return panel_; }
    void setType(std::uint64_t type) override { panel_->setType(type); }
    void setFullScreen(bool on) override { panel_->setFullScreen(on); }
    void setExamResultModel(const std::shared_ptr<ExamResultModel>& result) override {
        panel_->setExamResultModel(result);
    }
    void refreshIfNeed() override { panel_->refreshIfNeed(nullptr); }
    void showInView(const std::shared_ptr<ui::View>& parent) override { panel_->showInView(parent); }
    void setFrontAction(std::function<void()> action) override {
        // An empty function is refused here, because calling one on a tap would throw.
        if (!action) return;
        // The action is copied into the button's handler. Whatever it captures strongly lives as
        // long as that handler, so a caller that owns the panel should capture itself weakly.
        panel_->buttonFront()->addTargetActionForControlEvents([action](ui::Control&) { action(); },
                                                               ui::ControlEventTouchUpInside);
    }

    void courseExamResultCount(long count) override {
        if (auto e = events_.lock()) e->courseExamResultCount(count);
    }

private:
    std::shared_ptr<CourseExamMainView> panel_;
    std::weak_ptr<CourseWareViewExamEvents> events_;
};

// Puts a sheet behind its adapter and makes the adapter the sheet's delegate. A null sheet gives a
// null result, so callers have to check what they get.
std::shared_ptr<CourseWareViewExamSheet> courseWareViewWrapSheet(const std::shared_ptr<CourseExamOperationView>& sheet,
                                                                 std::weak_ptr<CourseWareViewExamEvents> events) {
    if (!sheet) return nullptr;
    auto adapter = std::make_shared<CourseWareViewSheetAdapter>(sheet, std::move(events));
    // The sheet holds its delegate weakly: the board's controller keeps the adapter.
    sheet->setDelegate(std::static_pointer_cast<CourseExamOperationViewDelegate>(adapter));
    // The returned pointer is the only strong one to the adapter. If the caller lets it go, the
    // sheet can stay on screen but its clicks reach nobody.
    return adapter;
}

}  // namespace

// Fills the table of factories the board builds its views from. The lambdas capture nothing, so
// the table can be copied and kept freely, and each call to a factory makes a new view.
CourseWareViewParts CourseWareViewParts::standard() {
    CourseWareViewParts parts;
    // The playback flag and the load handler are set before the page is handed over, so whatever
    // that last call starts already finds both in place. The cell is made at the origin with the
    // given size; positioning it is left to the caller.
    parts.makePageCell = [](const std::shared_ptr<CourseWare>& page, ui::Size size, std::int32_t pageId,
                            bool isPlayback, std::function<void(const std::string&)> loaded) {
        auto cell = CourseWareCell::create(ui::Rect(0, 0, size.width, size.height));
        cell->setIsPlayback(isPlayback);
        cell->setLoadImageBlock(std::move(loaded));
        cell->setDataAndNewSizeAndPageAndOffSetPoint(page, size, pageId, ui::Point());
        return std::static_pointer_cast<ui::View>(cell);
    };
    // The page id is widened to an unsigned number, so it must not be negative: -1 would turn into
    // the largest 64-bit value.
    parts.makeComposingSheet = [](const std::string& courseId, std::int32_t pageId, std::uint64_t type,
                                  std::weak_ptr<CourseWareViewExamEvents> events) {
        return courseWareViewWrapSheet(
            CourseExamOperationView::initWithCourseIdAndPageIdAndType(courseId, static_cast<std::uint64_t>(pageId), type),
            std::move(events));
    };
    // Starts from an existing exam model, where the composing sheet starts from a course, a page
    // and a type. Both go through the same wrapping, so the board handles them alike.
    parts.makeQuizSheet = [](const std::shared_ptr<PublishExamModel>& exam,
                             std::weak_ptr<CourseWareViewExamEvents> events) {
        return courseWareViewWrapSheet(CourseExamOperationView::initWithPublishExamModel(exam), std::move(events));
    };
    // The board receives the adapter, not the panel, and reaches the panel through view().
    parts.makeResultPanel = [](std::weak_ptr<CourseWareViewExamEvents> events) -> std::shared_ptr<CourseWareViewExamPanel> {
        auto panel = CourseExamMainView::create();
        auto adapter = std::make_shared<CourseWareViewPanelAdapter>(panel, std::move(events));
        panel->setDelegate(std::static_pointer_cast<CourseExamMainViewDelegate>(adapter));
        return adapter;
    };
    return parts;
}

// The one table in common use, filled on the first call; the language makes that first fill safe
// across threads. It is returned by reference, so a factory replaced in it applies to every later
// user, while standard() gives a fresh, separate table.
CourseWareViewParts& CourseWareViewParts::shared() {
    static CourseWareViewParts parts = standard();
    return parts;
}

}  // namespace kvr
