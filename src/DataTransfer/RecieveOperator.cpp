#include "DataTransfer/RecieveOperator.h"

#include <nlohmann/json.hpp>

#include "BaseDatas/ApplicationService/LogService.h"
#include "CourseHandle/DoodleBoardTarget.h"
#include "CourseHandle/DoodleMainManager.h"
#include "RVUtils/NSCategory/NSDictionaryCategory.h"

namespace kvr {

namespace {

constexpr std::uint64_t kRecieveLogLevel = 4;
constexpr std::uint64_t kRecieveLogModule = 2;

// The quiz number of a close or resend command; none (and a log row) when the text is
// unreadable or names no quiz.
std::optional<nlohmann::json> recieveQuizCommand(const std::string& json, const char* what) {
    auto dic = NSDictionaryCategory::DeserializeWithJsonString(json);
    if (!dic || !dic->is_object() || NSDictionaryCategory::getNSUIntWithKey(*dic, "id") == 0) {
        LogService::saveLocalLogWithLevelModuleText(kRecieveLogLevel, kRecieveLogModule, what);
        return std::nullopt;
    }
    return dic;
}

}  // namespace

std::shared_ptr<RecieveOperator> RecieveOperator::create(std::shared_ptr<DoodleMainManager> board) {
    if (!board) board = DoodleMainManager::shareDoodleMainManager();
    return std::shared_ptr<RecieveOperator>(new RecieveOperator(std::move(board)));
}

std::shared_ptr<DoodleBoardTarget> RecieveOperator::doodleMainView() const { return board_->doodleMainView(); }

void RecieveOperator::procClean() {
    if (auto view = doodleMainView()) view->cleanImages(0);
}

void RecieveOperator::proScroll(float fraction) {
    if (auto view = doodleMainView()) view->srcollAction(fraction);
}

void RecieveOperator::procSelect(std::int32_t pageId) {
    if (auto view = doodleMainView()) view->receiveSelectPage(pageId);
}

void RecieveOperator::proDoodleAction(const std::shared_ptr<DoodleAction>& stroke) {
    if (auto view = doodleMainView()) view->proDoodleAction(stroke);
}

void RecieveOperator::procState(std::int32_t order) {
    if (auto view = doodleMainView()) view->recieveState(order);
}

void RecieveOperator::procStateAndUserUri(std::int32_t order, const std::string& account) {
    if (auto view = doodleMainView()) view->recieveStateAndUserUri(order, account);
}

void RecieveOperator::receiveImageUrlAndPageId(const std::string& url, std::int32_t pageId) {
    if (auto view = doodleMainView()) view->receiveImageUrlAndPageId(url, pageId);
}

void RecieveOperator::procImageUrlsForUserUri(const std::string& list, const std::string& account) {
    if (auto view = doodleMainView()) view->proImageUrlsUserUri(list, account);
}

void RecieveOperator::procSelectForUserUri(std::int32_t pageId, const std::string& account) {
    if (auto view = doodleMainView()) view->receiveSelectPageForUserUri(pageId, account);
}

void RecieveOperator::receiveTeacherExam(const std::string& json) {
    if (auto view = doodleMainView()) view->receiveTeacherExam(json);
}

void RecieveOperator::receiveStudentAnswer(const std::string& json) {
    if (auto view = doodleMainView()) view->receiveStudentAnswer(json);
}

void RecieveOperator::receiveExamResult(const std::string& json) {
    if (auto view = doodleMainView()) view->receiveExamResult(json);
}

void RecieveOperator::receiveExitExamCmd(const std::string& json) {
    auto dic = recieveQuizCommand(json, "老师的结束测验的命令所带参数有误");
    if (!dic) return;
    if (auto view = doodleMainView())
        view->receiveExitExamCmdWithExamOrderPageId(NSDictionaryCategory::getNSUIntWithKey(*dic, "id"),
                                                    NSDictionaryCategory::getNSUIntWithKey(*dic, "pageId"));
}

void RecieveOperator::receiveResendReplyExamCmd(const std::string& json) {
    auto dic = recieveQuizCommand(json, "学生收到老师要求再发一次测验答案的指令所带参数有误");
    if (!dic) return;
    if (auto view = doodleMainView())
        view->receiveResendReplyExamCmd(NSDictionaryCategory::getNSUIntWithKey(*dic, "id"));
}

void RecieveOperator::proRecieveImageFromStudentWithImageUrlAndAccount(const std::string& url,
                                                                      const std::string& account) {
    if (auto view = doodleMainView()) view->recieveImageFromStudentWithImageUrlAddAccount(url, account);
}

void RecieveOperator::proRecieveTeacherConfirmRecieveImageOrNotWithRecievedImageUrlPageIdAndAccount(
    bool accepted, const std::string& url, std::uint64_t pageId, const std::string& account) {
    if (auto view = doodleMainView())
        view->recieveTeacherConfirmRecieveImageOrNotWithRecievedImageUrlPageIdAddAccount(accepted, url, pageId,
                                                                                         account);
}

}  // namespace kvr
