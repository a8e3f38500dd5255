#pragma once
// The board's send side: the board view hands it every outgoing board command, and it
// forwards to the session while the board state lets the user's board commands go out
// (strokes, clears, scrolls, photo pages, class orders to everyone, page turns). The
// other commands go out regardless; without a live session nothing happens.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "BaseDatas/Module/ExamModuleData.h"

namespace kvr {

class DoodleAction;
class DoodleMainManager;
class ExamResultModel;
class PublishExamModel;
class ReplyExamModel;
class SDKInterface;

class SendOperator {
public:
    // Over the application's board state unless another is given.
    static std::shared_ptr<SendOperator> create(std::shared_ptr<DoodleMainManager> board = nullptr);

    std::shared_ptr<SDKInterface> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<SDKInterface>& delegate) { delegate_ = delegate; }

    void doDoodle(const std::shared_ptr<DoodleAction>& stroke);
    // Clears the current page, whatever page is given.
    void clean(std::int32_t pageId);
    void cleanWithoutSend(std::int32_t pageId);
    void scrollContentOffsetPageId(float fraction, std::uint64_t pageId);
    void sendImageUrl(const std::string& url);
    void sendImageWithUrlsPageUserUri(const std::string& list, std::uint64_t pageId, const std::string& account);
    void sendState(std::int32_t order);
    // Order 8 goes to everyone (as sendState, without the drawing check).
    void sendStateAndUserUri(std::int32_t order, const std::optional<std::string>& account);
    void selectPage(std::int32_t pageId);
    void selectPageNoSendCmd(std::int32_t pageId);
    void sendImageToTeacherWithImageUrl(const std::string& url);
    void teacherConfirmRecieveImageOrNotWithRecieveImageUrlPageIdAndAccount(bool accepted, const std::string& url,
                                                                          std::int64_t pageId,
                                                                          const std::string& account);
    // Ends the session's lesson recording, whatever the drawing permission.
    void stopRecord();

    // Quizzes go out whatever the drawing permission; each answers the session's result,
    // false without a session that sends quizzes.
    bool publishExamWithPublishExamModel(const std::shared_ptr<PublishExamModel>& exam);
    bool publishExamWithUserUriPublishExamModel(const std::string& account,
                                                const std::shared_ptr<PublishExamModel>& exam);
    bool republishExamWithUserUriPublishExamModel(const std::string& account,
                                                  const std::shared_ptr<PublishExamModel>& exam);
    bool sendMyExamAnswerToTeacherWithReplyExamModel(const std::shared_ptr<ReplyExamModel>& reply);
    bool requireStudentResendAnswerWithExamOrder(std::uint64_t examOrder);
    bool publishExamResultWithExamResult(const std::shared_ptr<ExamResultModel>& result);
    bool exitExamWithCourseIdExamOrderOnlineUsersPageId(const std::string& courseId, std::uint64_t examOrder,
                                                        const ExamModuleData::OnlineUsers& onlineUsers,
                                                        std::uint64_t pageId);

private:
    explicit SendOperator(std::shared_ptr<DoodleMainManager> board) : board_(std::move(board)) {}
    // The session while drawing is allowed, else none.
    std::shared_ptr<SDKInterface> allowed() const;

    std::shared_ptr<DoodleMainManager> board_;
    std::weak_ptr<SDKInterface> delegate_;
};

}  // namespace kvr
