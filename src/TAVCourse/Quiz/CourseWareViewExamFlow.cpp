/*
 * Runs one quiz at a time on a course board, for the teacher who publishes it and the student who
 * answers it. The state is the open sheet, which also carries the published quiz, and the
 * statistics panel beside it; the board is held weakly, so most steps first check that it still
 * exists. Sheet buttons arrive as action codes in courseExamOperationViewClick(), and messages
 * from the other side arrive through the receive methods. A teacher's sheet goes from composing to
 * collecting to done, a student's from answering to done. Incoming quizzes, replies, results and
 * end commands are matched by quiz order, so late messages about another quiz do not disturb the
 * open one.
 */
#include "TAVCourse/Quiz/CourseWareViewExamFlow.h"

#include <nlohmann/json.hpp>

#include "Base/Layout/UIViewCategory.h"
#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Model/ExamResultModel.h"
#include "BaseDatas/Model/PublishExamModel.h"
#include "BaseDatas/Model/ReplyExamModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/ExamModuleData.h"
#include "DataTransfer/DoodleMainView.h"
#include "Platform/Foundation/Date.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/View.h"
#include "PublicUIClass/Dialogs/KVRAlertButtonItem.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "RVUtils/NSCategory/NSObjectRVPerformBlockAfterDelay.h"
#include "TAVCourse/Quiz/CourseExamConfig.h"
#include "TAVCourse/Board/CourseWare.h"
#include "TAVCourse/Board/CourseWareView.h"

namespace kvr {

namespace {

constexpr std::int64_t kExamFlowStyleComposing = 0;
constexpr std::int64_t kExamFlowStyleCollecting = 2;
// Both roles end in this style: the teacher after sending the result, the student after the answer
// has been handed in.
constexpr std::int64_t kExamFlowStyleDone = 3;
constexpr std::int64_t kExamFlowStyleAnswering = 4;

}  // namespace

// The object has to be owned by a shared_ptr, because weak_from_this() is handed to the sheet, the
// panel and the delayed blocks.
std::shared_ptr<CourseWareViewExamFlow> CourseWareViewExamFlow::create(const std::weak_ptr<CourseWareView>& board) {
    return std::shared_ptr<CourseWareViewExamFlow>(new CourseWareViewExamFlow(board));
}

// Returns 0 when there is no sheet or the sheet has no quiz yet.
std::uint64_t CourseWareViewExamFlow::openExamOrder() const {
    auto exam = sheet_ ? sheet_->publishExamModel() : nullptr;
    return exam ? exam->examOrder() : 0;
}

void CourseWareViewExamFlow::tip(const std::string& text) {
    if (auto board = board_.lock())
        if (auto d = board->delegate()) d->courseWareViewNeedShowTips(text);
}

// Creates the panel on first use and can return null when no factory is set or the factory gives
// nothing, so callers test the result. Code that must not bring up a new panel reads panel_
// directly.
std::shared_ptr<CourseWareViewExamPanel> CourseWareViewExamFlow::panel() {
    if (!panel_) {
        auto& make = CourseWareViewParts::shared().makeResultPanel;
        if (!make) return nullptr;
        panel_ = make(weak_from_this());
        if (panel_) {
            // The mode may have been set before the panel existed, so the remembered value is
            // applied here.
            panel_->setFullScreen(fullScreen_);
            std::weak_ptr<CourseWareView> board = board_;
            panel_->setFrontAction([board] {
                if (auto b = board.lock()) b->glassViewAction();
            });
        }
    }
    return panel_;
}

void CourseWareViewExamFlow::setFullScreen(bool on) {
    fullScreen_ = on;
    if (panel_) panel_->setFullScreen(on);
}

// Computes the figures from the quiz on the sheet and the board's current users. The sheet must
// therefore hold its quiz before this is called; otherwise the result is null.
std::shared_ptr<ExamResultModel> CourseWareViewExamFlow::statistics() const {
    auto board = board_.lock();
    auto exam = sheet_ ? sheet_->publishExamModel() : nullptr;
    if (!board || !exam) return nullptr;
    const ExamModuleData::OnlineUsers users = board->userDictionary();
    return ExamModuleData::sharedExamModuleData()->getExamResultWithCourseIdExamOrderOnlineUsers(
        exam->courseId().value_or(""), exam->examOrder(), users);
}

void CourseWareViewExamFlow::openSheet(const std::shared_ptr<CourseWareViewExamSheet>& sheet,
                                       const std::shared_ptr<ui::View>& parent, const std::string& keyword) {
    // Stored before the test, so a factory that returned null leaves no sheet open instead of the
    // previous one.
    sheet_ = sheet;
    if (!sheet_ || !sheet_->view()) return;
    sheet_->showInView(parent);
    // Only a negative answer is logged, as a trace of a sheet that was opened but did not get on
    // screen.
    const long shown = UIViewCategory::isDisplayedInScreen(sheet_->view().get());
    if (shown < 0) LogService::saveLocalLogWithLevelModuleKeywordText(1, 2, keyword, std::to_string(shown));
}

// Drops both views and their references. Stopping the clock and telling the board's delegate are
// left to the caller, as finishCourseExam() does.
void CourseWareViewExamFlow::removeCourseExam() {
    if (panel_) {
        if (auto v = panel_->view()) v->removeFromSuperview();
        panel_.reset();
    }
    if (sheet_) {
        if (auto v = sheet_->view()) v->removeFromSuperview();
        sheet_.reset();
    }
}

// With pad sizes this climbs up to the given number of superviews and stops early at the top of
// the hierarchy; otherwise the board itself is the host. The result is null once the board is
// gone.
std::shared_ptr<ui::View> CourseWareViewExamFlow::padOrBoard(int levelsUp) const {
    std::shared_ptr<ui::View> host = board_.lock();
    if (!host || !CourseExamConfig::usesPadSizes()) return host;
    for (int i = 0; i < levelsUp; ++i) {
        auto up = host->superview();
        if (!up) break;
        host = up;
    }
    return host;
}

void CourseWareViewExamFlow::showCourseExamResult() {
    if (!panel_) return;
    if (auto host = padOrBoard(1)) panel_->showInView(host);
}

// --- Teacher ---

void CourseWareViewExamFlow::createCourseExamInView(std::uint64_t type, const std::shared_ptr<ui::View>& parent) {
    auto board = board_.lock();
    auto& make = CourseWareViewParts::shared().makeComposingSheet;
    if (!board || !make) return;
    // Has to come before panel(), which would otherwise return the old panel, and the type set on
    // it would be lost with the removal.
    removeCourseExam();
    if (auto p = panel()) p->setType(type);
    auto sheet = make(board->courseId(), board->getNowPageForDoodle(), type, weak_from_this());
    // Composing whatever role the sheet reads for itself: only a teacher's board gets here.
    if (sheet) sheet->setButtonStyle(kExamFlowStyleComposing);
    openSheet(sheet, parent, "老师发起测验UI没显示");
}

// Builds the quiz from the sheet, with the chosen keys as JSON text and the current page as its
// page. If publishing fails, the sheet stays in composing style with its keys untouched, so the
// teacher can try again.
void CourseWareViewExamFlow::examPublish() {
    auto board = board_.lock();
    if (!board || !sheet_) return;
    const auto keys = sheet_->result();
    auto exam = PublishExamModel::initWithCourseIdAndPageIdAndAnswer(
        board->courseId(), static_cast<std::uint64_t>(board->getNowPageForDoodle()), nlohmann::json(keys).dump());
    exam->setItemCount(sheet_->keyCount());
    exam->setExamType(sheet_->examType());
    if (auto page = board->currentPage()) exam->setCourseImageUrl(page->url());
    exam->setCreateTime(pf::Date::now());
    const bool published = board->drawMainView()->publishExamWithPublishExamModel(exam);
    if (published) {
        // The sheet gets the quiz first, because statistics() reads it from there.
        sheet_->setPublishExamModel(exam);
        auto result = statistics();
        if (auto p = panel()) {
            p->setExamResultModel(result);
            p->refreshIfNeed();
            p->showInView(board);
        }
        sheet_->setButtonStyle(kExamFlowStyleCollecting);
        sheet_->startTimer();
        // The keys are now the published answer, so they are locked while replies are counted.
        sheet_->setCanEdit(false);
        if (auto d = board->delegate()) d->courseWareViewExamStart();
    }
    tip(published ? "发布成功" : "发布失败");
}

// Without statistics or when sending fails, the sheet keeps its collecting style and the teacher
// can send again.
void CourseWareViewExamFlow::examResultSend() {
    auto board = board_.lock();
    if (!board || !sheet_) return;
    auto result = statistics();
    if (!result || !board->drawMainView()->publishExamResultWithExamResult(result)) {
        tip("发送结果失败");
        return;
    }
    sheet_->setButtonStyle(kExamFlowStyleDone);
    sheet_->showTipLine();
    sheet_->setKeysHidden(true);
    sheet_->setClockHidden(true);
    // The quiz may be closed within this second, so the block holds the flow weakly and looks for
    // the panel again when it runs.
    std::weak_ptr<CourseWareViewExamFlow> weak = weak_from_this();
    NSObjectRVPerformBlockAfterDelay::performBlockAfterDelay(
        nullptr,
        [weak] {
            if (auto self = weak.lock())
                if (self->panel_) self->panel_->refreshIfNeed();
        },
        1.0);
}

// A teacher ends the quiz for everyone and is asked to confirm first. A student only closes the
// own sheet, at once and without a message to others; the panel is left as it is.
void CourseWareViewExamFlow::examFinish() {
    auto board = board_.lock();
    if (!board || !sheet_) return;
    if (board->userIsTeacher()) {
        std::weak_ptr<CourseWareViewExamFlow> weak = weak_from_this();
        auto sure = KVRAlertButtonItem::itemWithLabelAction("确定", [weak] {
            if (auto self = weak.lock()) self->finishCourseExam();
        });
        alertView_ = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems(
            "确定结束测验？", KVRAlertButtonItem::itemWithLabel("取消"), {sure});
        alertView_->setCancelBtnTextColor(ui::Color::rgb255(228, 126, 17));
        alertView_->setOtherBtnTextColor(ui::Color::rgb255(228, 126, 17));
        alertView_->show();
        return;
    }
    sheet_->stopTimer();
    if (auto d = board->delegate()) d->courseWareViewExamClose();
    if (auto v = sheet_->view()) v->removeFromSuperview();
    sheet_.reset();
}

// Does nothing for a sheet without a published quiz. The clock is stopped only after the end
// command succeeded, so it goes on running when the command fails.
void CourseWareViewExamFlow::finishCourseExam() {
    auto board = board_.lock();
    auto exam = sheet_ ? sheet_->publishExamModel() : nullptr;
    if (!board || !exam) return;
    const ExamModuleData::OnlineUsers users = board->userDictionary();
    const bool ended = board->drawMainView()->exitExamWithCourseIdExamOrderOnlineUsersPageId(
        board->courseId(), exam->examOrder(), users, static_cast<std::uint64_t>(board->getNowPageForDoodle()));
    if (!ended) {
        // The quiz is still open on every device: the teacher keeps its views.
        tip("结束测验失败");
        return;
    }
    sheet_->stopTimer();
    if (auto d = board->delegate()) d->courseWareViewExamClose();
    removeCourseExam();
}

// Returns true only if a quiz was still being composed and has now been closed through action 1.
// Once published, a quiz is not cancelled here and the answer is false.
bool CourseWareViewExamFlow::examCancel() {
    if (!sheet_ || sheet_->buttonStyle() != kExamFlowStyleComposing) return false;
    courseExamOperationViewClick(1);
    return true;
}

// Brings back the course's last published quiz when the teacher returns and it is not completed. A
// missing quiz, one of another course or a completed one leaves the present views alone.
void CourseWareViewExamFlow::checkCourseExamNotCompleteWithShowInView(const std::shared_ptr<ui::View>& parent) {
    auto board = board_.lock();
    auto& make = CourseWareViewParts::shared().makeQuizSheet;
    if (!board || !make) return;
    auto exam = ExamModuleData::sharedExamModuleData()->getLastPublishExamWithCourseId(board->courseId());
    if (!exam || exam->courseId().value_or("") != board->courseId() || exam->isCompleted()) return;
    removeCourseExam();
    if (auto p = panel()) p->setType(exam->examType());
    auto sheet = make(exam, weak_from_this());
    if (sheet) sheet->setExamNoComplete();
    openSheet(sheet, parent, "老师重新进教室，继续上次未完成的测验");
    // Comes after openSheet(), since the statistics need the quiz of the open sheet.
    if (auto p = panel()) {
        p->setExamResultModel(statistics());
        showCourseExamResult();
    }
    if (auto d = board->delegate()) d->courseWareViewExamStart();
    // Students are asked to send their answers again, so that replies given while the teacher was
    // away can still be counted.
    board->drawMainView()->requireStudentResendAnswerWithExamOrder(exam->examOrder());
    if (static_cast<std::int64_t>(exam->pageId()) != board->getNowPageForDoodle())
        board->changeToPage(static_cast<std::int64_t>(exam->pageId()));
}

// Sends the open quiz to a single account. The stored last quiz only decides whether one is still
// running; what is sent is the quiz on the sheet, so nothing happens while the teacher is still
// composing.
void CourseWareViewExamFlow::examPublishForUser(const std::string& account) {
    auto board = board_.lock();
    if (!board || account.empty()) return;
    auto last = ExamModuleData::sharedExamModuleData()->getLastPublishExamWithCourseId(board->courseId());
    if (!last || last->isCompleted()) return;
    auto open = sheet_ ? sheet_->publishExamModel() : nullptr;
    if (!open) return;
    board->drawMainView()->republishExamWithUserUriPublishExamModel(account, open);
}

// --- Student ---

void CourseWareViewExamFlow::receiveTeacherExam(const std::shared_ptr<PublishExamModel>& exam) {
    auto board = board_.lock();
    auto& make = CourseWareViewParts::shared().makeQuizSheet;
    if (!board || !exam || !make) return;
    // The same quiz can arrive more than once. Rebuilding the sheet would lose the keys already
    // chosen and the time already counted, so a repeat is ignored, while a quiz with another order
    // replaces the open one.
    if (sheet_ && openExamOrder() == exam->examOrder()) return;
    removeCourseExam();
    if (auto p = panel()) p->setType(exam->examType());
    auto sheet = make(exam, weak_from_this());
    if (sheet) {
        sheet->setPublishExamModel(exam);
        sheet->setButtonStyle(kExamFlowStyleAnswering);
    }
    openSheet(sheet, padOrBoard(2), "学生收到测验");
    // openSheet() may have stored a null sheet, hence the second test.
    if (sheet_) sheet_->startTimer();
}

// Copies course, order, page and type from the quiz, so the reply can be matched to it, and adds
// the chosen keys and the time used. The user fields stay unset when the board has no current
// user.
void CourseWareViewExamFlow::examResultSumit() {
    auto board = board_.lock();
    auto exam = sheet_ ? sheet_->publishExamModel() : nullptr;
    if (!board || !exam) return;
    auto reply = ReplyExamModel::create();
    reply->setCourseId(exam->courseId());
    reply->setExamOrder(exam->examOrder());
    reply->setPageId(exam->pageId());
    reply->setExamType(exam->examType());
    if (auto user = board->currentUser()) {
        reply->setUserId(user->getUserId());
        reply->setUserImage(user->headImg());
        reply->setDisplayName(user->getDisplayName());
    }
    reply->setAnswer(sheet_->result());
    reply->setConsumeTime(sheet_->costTime());
    reply->setCreateTime(pf::Date::now());
    if (!board->drawMainView()->sendMyExamAnswerToTeacherWithReplyExamModel(reply)) {
        // Not stored, not sent: the student may answer again.
        sheet_->setButtonStyle(kExamFlowStyleAnswering);
        sheet_->setCanEdit(true);
        sheet_->startTimer();
        sheet_->setTips("提交失败，请重新提交");
        tip("提交失败，请重新提交");
        return;
    }
    sheet_->setButtonStyle(kExamFlowStyleDone);
    sheet_->setKeysHidden(true);
    sheet_->setClockHidden(true);
    sheet_->showResultLine();
}

// The reply itself only supplies the order to compare; the figures are computed afresh by
// statistics(). A reply to another quiz, or one that arrives without a panel, changes nothing.
void CourseWareViewExamFlow::receiveStudentAnswer(const std::shared_ptr<ReplyExamModel>& reply) {
    if (!reply) return;
    auto result = statistics();
    if (panel_ && result && reply->examOrder() == result->examOrder()) panel_->setExamResultModel(result);
}

// With quiz 7 open, a result for quiz 6 is dropped. Without a sheet any result is accepted, so a
// student who has closed the sheet still sees it.
void CourseWareViewExamFlow::receiveExamResult(const std::shared_ptr<ExamResultModel>& result) {
    if (!result) return;
    // Statistics of another quiz than the open one are stale.
    if (sheet_ && openExamOrder() != result->examOrder()) return;
    auto p = panel();
    if (!p) return;
    // The user's own answer: its ranked row marked, or its time below the ranking.
    if (auto board = board_.lock())
        ExamModuleData::sharedExamModuleData()->sortUserForExamResultForUser(result, board->currentUser());
    p->setExamResultModel(result);
    // The panel is placed while hidden and revealed a second later, right after its refresh.
    if (auto v = p->view()) v->setHidden(true);
    showCourseExamResult();
    // Hidden but not removed, so the sheet still supplies the order that a later end command is
    // compared with.
    if (sheet_)
        if (auto v = sheet_->view()) v->setHidden(true);
    std::weak_ptr<CourseWareViewExamFlow> weak = weak_from_this();
    NSObjectRVPerformBlockAfterDelay::performBlockAfterDelay(
        nullptr,
        [weak] {
            auto self = weak.lock();
            if (!self || !self->panel_) return;
            self->panel_->refreshIfNeed();
            if (auto v = self->panel_->view()) v->setHidden(false);
        },
        1.0);
}

// With quiz 7 open, an end for quiz 6 is ignored and an end for quiz 7 removes both views. An open
// order of 0 matches nothing in particular, so the views are then removed whatever order arrives.
void CourseWareViewExamFlow::receiveExitExamCmdWithExamOrderPageId(std::uint64_t examOrder, std::uint64_t) {
    // An end of another quiz than the open one is stale.
    if (sheet_ && openExamOrder() != 0 && openExamOrder() != examOrder) return;
    removeCourseExam();
}

// --- Sheet actions ---

void CourseWareViewExamFlow::courseExamOperationViewClick(std::int64_t action) {
    auto board = board_.lock();
    switch (action) {
        case 0: examPublish(); break;
        // Closes only the sheet, even when the board is already gone; the panel is not touched.
        case 1:
            if (sheet_) {
                sheet_->stopTimer();
                if (auto v = sheet_->view()) v->removeFromSuperview();
                sheet_.reset();
            }
            if (board)
                if (auto d = board->delegate()) d->courseWareViewExamClose();
            break;
        case 2: examResultSumit(); break;
        case 3: examFinish(); break;
        case 4: examResultSend(); break;
        case 5:
            if (panel_)
                if (auto v = panel_->view()) v->setHidden(true);
            break;
        case 6:
            if (panel_)
                if (auto v = panel_->view()) v->setHidden(false);
            break;
        default: break;
    }
}

// Refreshes the teacher's panel only; a student's panel gets its figures from receiveExamResult().
void CourseWareViewExamFlow::courseExamOperationNeedShot() {
    auto board = board_.lock();
    if (board && board->userIsTeacher() && panel_) panel_->refreshIfNeed();
}

// The first counted answer unlocks sending. A count of 0 leaves the button as it is and does not
// lock it again.
void CourseWareViewExamFlow::courseExamResultCount(std::int64_t count) {
    if (sheet_ && count > 0) sheet_->setCanSendResult(true);
}

}  // namespace kvr
