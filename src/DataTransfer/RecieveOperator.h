#pragma once
// The board's receive side: the dispatcher calls it with the decoded fields of each
// board and quiz command, and it passes them to the live board view of the board state
// (read at every call, so commands received while no board is shown reach nothing).

#include <cstdint>
#include <memory>
#include <string>

namespace kvr {

class DoodleAction;
class DoodleBoardTarget;
class DoodleMainManager;

class RecieveOperator {
public:
    // Over the application's board state unless another is given.
    static std::shared_ptr<RecieveOperator> create(std::shared_ptr<DoodleMainManager> board = nullptr);

    std::shared_ptr<DoodleBoardTarget> doodleMainView() const;

    void procClean();
    void proScroll(float fraction);
    void procSelect(std::int32_t pageId);
    void proDoodleAction(const std::shared_ptr<DoodleAction>& stroke);
    void procState(std::int32_t order);
    void procStateAndUserUri(std::int32_t order, const std::string& account);
    void receiveImageUrlAndPageId(const std::string& url, std::int32_t pageId);
    void procImageUrlsForUserUri(const std::string& list, const std::string& account);
    void procSelectForUserUri(std::int32_t pageId, const std::string& account);
    void receiveTeacherExam(const std::string& json);
    void receiveStudentAnswer(const std::string& json);
    void receiveExamResult(const std::string& json);
    // A quiz number of 0 (or none) is no quiz: ignored with a log row.
    void receiveExitExamCmd(const std::string& json);
    void receiveResendReplyExamCmd(const std::string& json);
    void proRecieveImageFromStudentWithImageUrlAndAccount(const std::string& url, const std::string& account);
    void proRecieveTeacherConfirmRecieveImageOrNotWithRecievedImageUrlPageIdAndAccount(bool accepted,
                                                                                      const std::string& url,
                                                                                      std::uint64_t pageId,
                                                                                      const std::string& account);

private:
    explicit RecieveOperator(std::shared_ptr<DoodleMainManager> board) : board_(std::move(board)) {}
    std::shared_ptr<DoodleMainManager> board_;
};

}  // namespace kvr
