#pragma once
// What the board's receive side asks of the live board view and its host (the
// classroom). Every operation is optional: the default body does nothing, as a board
// without that feature would.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvr {

class DoodleAction;
class ExamResultModel;
class PublishExamModel;
class ReplyExamModel;

class DoodleBoardTarget {
public:
    virtual ~DoodleBoardTarget() = default;

    // The board view.
    virtual void proDoodleAction(const std::shared_ptr<DoodleAction>& stroke) { (void)stroke; }
    virtual void srcollAction(float fraction) { (void)fraction; }
    virtual void receiveSelectPage(std::int32_t pageId) { (void)pageId; }
    virtual void receiveImageUrlAndPageId(const std::string& url, std::int32_t pageId) { (void)url, (void)pageId; }
    virtual void proImageUrlsUserUri(const std::string& list, const std::string& account) { (void)list, (void)account; }
    virtual void receiveSelectPageForUserUri(std::int32_t pageId, const std::string& account) {
        (void)pageId, (void)account;
    }
    // The page's strokes become exactly these, in order (none: the page is empty).
    virtual void restorePageStrokes(std::int32_t pageId, const std::vector<std::shared_ptr<DoodleAction>>& strokes) {
        (void)pageId, (void)strokes;
    }
    virtual void recieveImageFromStudentWithImageUrlAddAccount(const std::string& url, const std::string& account) {
        (void)url, (void)account;
    }
    virtual void recieveTeacherConfirmRecieveImageOrNotWithRecievedImageUrlPageIdAddAccount(
        bool accepted, const std::string& url, std::int64_t pageId, const std::string& account) {
        (void)accepted, (void)url, (void)pageId, (void)account;
    }

    // The host.
    virtual void cleanImages(std::int32_t which) { (void)which; }
    virtual void recieveState(std::int32_t order) { (void)order; }
    virtual void recieveStateAndUserUri(std::int32_t order, const std::string& account) { (void)order, (void)account; }
    // Quizzes, once the receive side has read and stored them.
    virtual void receiveTeacherExam(const std::shared_ptr<PublishExamModel>& exam) { (void)exam; }
    virtual void receiveStudentAnswer(const std::shared_ptr<ReplyExamModel>& reply) { (void)reply; }
    virtual void receiveExamResult(const std::shared_ptr<ExamResultModel>& result) { (void)result; }
    virtual void receiveExitExamCmdWithExamOrderPageId(std::uint64_t examOrder, std::uint64_t pageId) {
        (void)examOrder, (void)pageId;
    }
};

}  // namespace kvr
