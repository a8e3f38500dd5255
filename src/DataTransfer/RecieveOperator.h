#pragma once
// The board's receive side: the dispatcher calls it with the decoded fields of each
// board and quiz command, and it passes them to the live board view of the board state
// (read at every call, so commands received while no board is shown reach nothing).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kvr {

class DoodleAction;
class DoodleBoardTarget;
class DoodleMainManager;
class ReplyExamModel;

// The session that owns the receive side: it sends a stored answer again.
class RecieveOperatorDelegate {
public:
    virtual ~RecieveOperatorDelegate() = default;
    virtual bool sendAnswerToTeacherWithModel(const std::shared_ptr<ReplyExamModel>& reply) = 0;
};

class RecieveOperator {
public:
    // Over the application's board state unless another is given.
    static std::shared_ptr<RecieveOperator> create(std::shared_ptr<DoodleMainManager> board = nullptr);

    std::shared_ptr<DoodleBoardTarget> doodleMainView() const;
    void setDelegate(const std::weak_ptr<RecieveOperatorDelegate>& delegate) { delegate_ = delegate; }
    // The local user's identity "uid_role"; by default the signed-in user's.
    void setUserIdentity(std::function<std::string()> identity) { userIdentity_ = std::move(identity); }

    void procClean();
    void proScroll(float fraction);
    void procSelect(std::int32_t pageId);
    void proDoodleAction(const std::shared_ptr<DoodleAction>& stroke);
    void procState(std::int32_t order);
    void procStateAndUserUri(std::int32_t order, const std::string& account);
    void receiveImageUrlAndPageId(const std::string& url, std::int32_t pageId);
    void procImageUrlsForUserUri(const std::string& list, const std::string& account);
    void procSelectForUserUri(std::int32_t pageId, const std::string& account);
    void procRestorePageStrokes(std::int32_t pageId, const std::vector<std::shared_ptr<DoodleAction>>& strokes);
    // A quiz from the teacher: stored, and shown unless the local user answered it.
    void receiveTeacherExam(const std::string& json);
    // An answer, stored under the sender's identity (a replayed one under its own).
    void receiveStudentAnswer(const std::string& json, const std::optional<std::string>& senderIdentity);
    void receiveExamResult(const std::string& json);
    // A quiz number of 0 (or none) is no quiz: ignored with a log row.
    void receiveExitExamCmd(const std::string& json);
    // Sends the local user's stored answer again, a second later.
    void receiveResendReplyExamCmd(const std::string& json);
    void proRecieveImageFromStudentWithImageUrlAndAccount(const std::string& url, const std::string& account);
    void proRecieveTeacherConfirmRecieveImageOrNotWithRecievedImageUrlPageIdAndAccount(bool accepted,
                                                                                      const std::string& url,
                                                                                      std::int64_t pageId,
                                                                                      const std::string& account);

private:
    explicit RecieveOperator(std::shared_ptr<DoodleMainManager> board) : board_(std::move(board)) {}
    std::string userIdentity() const;
    std::shared_ptr<DoodleMainManager> board_;
    std::weak_ptr<RecieveOperatorDelegate> delegate_;
    std::function<std::string()> userIdentity_;
};

}  // namespace kvr
