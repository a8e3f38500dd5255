#pragma once
// The board's quiz controller: the open quiz of one board, its answer sheet, result panel
// and end confirmation, driven by the classroom, the sheet's actions and the quiz
// commands the whiteboard hands the board. The whiteboard numbers, stores and sends;
// this decides what is shown. A failed store or send keeps the current state and says
// so in a tip; an end or result for another quiz than the open one is ignored.

#include <cstdint>
#include <memory>
#include <string>

#include "TAVCourse/Board/CourseWareViewParts.h"

namespace ui {
class View;
}

namespace kvr {

class CourseWareView;
class ExamResultModel;
class KVRAlertView;
class PublishExamModel;
class ReplyExamModel;

class CourseWareViewExamFlow : public CourseWareViewExamEvents,
                               public std::enable_shared_from_this<CourseWareViewExamFlow> {
public:
    static std::shared_ptr<CourseWareViewExamFlow> create(const std::weak_ptr<CourseWareView>& board);

    // --- The classroom ---
    void createCourseExamInView(std::uint64_t type, const std::shared_ptr<ui::View>& parent);
    void checkCourseExamNotCompleteWithShowInView(const std::shared_ptr<ui::View>& parent);
    void examPublishForUser(const std::string& account);
    void finishCourseExam();
    bool examCancel();
    void setFullScreen(bool on);

    // --- Received quiz commands ---
    void receiveTeacherExam(const std::shared_ptr<PublishExamModel>& exam);
    void receiveStudentAnswer(const std::shared_ptr<ReplyExamModel>& reply);
    void receiveExamResult(const std::shared_ptr<ExamResultModel>& result);
    void receiveExitExamCmdWithExamOrderPageId(std::uint64_t examOrder, std::uint64_t pageId);

    // --- The sheet and panel ---
    void courseExamOperationViewClick(std::int64_t action) override;
    void courseExamOperationNeedShot() override;
    void courseExamResultCount(std::int64_t count) override;

    const std::shared_ptr<CourseWareViewExamSheet>& courseExamOperationView() const { return sheet_; }
    const std::shared_ptr<CourseWareViewExamPanel>& courseExamMainView() const { return panel_; }
    const std::shared_ptr<KVRAlertView>& alertView() const { return alertView_; }
    void removeCourseExam();

private:
    explicit CourseWareViewExamFlow(std::weak_ptr<CourseWareView> board) : board_(std::move(board)) {}
    std::shared_ptr<CourseWareViewExamPanel> panel();
    std::shared_ptr<ExamResultModel> statistics() const;
    void examPublish();
    void examResultSumit();
    void examResultSend();
    void examFinish();
    void showCourseExamResult();
    // The pad layout's host `levelsUp` parents above the board (as far as there are
    // parents); the board itself in the phone layout.
    std::shared_ptr<ui::View> padOrBoard(int levelsUp) const;
    void openSheet(const std::shared_ptr<CourseWareViewExamSheet>& sheet, const std::shared_ptr<ui::View>& parent,
                   const std::string& keyword);
    void tip(const std::string& text);
    // The open quiz's number, 0 without one.
    std::uint64_t openExamOrder() const;

    std::weak_ptr<CourseWareView> board_;
    std::shared_ptr<CourseWareViewExamSheet> sheet_;
    std::shared_ptr<CourseWareViewExamPanel> panel_;
    std::shared_ptr<KVRAlertView> alertView_;
    bool fullScreen_ = false;
};

}  // namespace kvr
