/*
 * Builds chat lines in two layers: one fills a line from a user record and content as given, the
 * other filters typed text first and may then post the line. The shared instance matters only for
 * posting, since the poster is the sole state; building a line needs none.
 */
#include "DataTransfer/CourseChatHandler.h"

#include <mutex>

#include "Base/BaseHelper/BaseHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "DataTransfer/CourseChat.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

std::shared_ptr<CourseChatHandler> CourseChatHandler::shareCourseChatHandler() {
    static std::once_flag once;
    static std::shared_ptr<CourseChatHandler> shared;
    std::call_once(once, [] { shared = std::make_shared<CourseChatHandler>(); });
    return shared;
}

std::shared_ptr<CourseChat> CourseChatHandler::chatFromUserTypeContent(const std::shared_ptr<UserModel>& user,
                                                                       std::int64_t type, const std::string& content) {
    auto chat = CourseChat::create();
    // Without a user the line still has its time stamp, kind and content, so it can be built
    // before sign-in.
    if (user) {
        chat->setUserid(user->uid().value_or(""));
        chat->setDisplayName(user->getDisplayName());
        chat->setRole(static_cast<std::int32_t>(user->role()));
        chat->setSchoolCode(user->schoolCode());
    }
    chat->setMsgtype(type);
    chat->setContent(content);
    return chat;
}

std::shared_ptr<CourseChat> CourseChatHandler::initCourseChatWithTypeAndContent(std::int64_t type,
                                                                                const std::string& content) {
    return chatFromUserTypeContent(VNTGlobal::sharedVNTGlobal()->userModel(), type, content);
}

std::string CourseChatHandler::filteredText(const std::string& text) {
    // Faces are converted first, so the word filter runs on the text with face codes already in
    // it.
    return NSStringCategory::replaceSensitiveWordWithContentAndReplaceWord(BaseHelper::changeFaceTextWithHanz(text),
                                                                           "***");
}

std::shared_ptr<CourseChat> CourseChatHandler::sendMessageWithContent(const std::string& text) {
    return initCourseChatWithTypeAndContent(CourseChat::kTypeText, filteredText(text));
}

void CourseChatHandler::sendMessageWithTypeAndContent(std::int64_t type, const std::string& text, Posted done) {
    auto chat = initCourseChatWithTypeAndContent(type, filteredText(text));
    // With no poster installed the answer is false and comes before this call returns. An empty
    // `done` is allowed here, but it is passed on to the poster as it is, so a poster must expect
    // one too.
    if (!poster_) {
        if (done) done(false);
        return;
    }
    poster_(chat, std::move(done));
}

}  // namespace kvr
