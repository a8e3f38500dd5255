/*
 * Turns the mute calls into calls on a lesson session, which session() looks up anew for each
 * call, so no call depends on a session found earlier.
 */
#include "DataTransfer/BlockHandler.h"

#include "DataTransfer/LessonCommandSession.h"

namespace kvr {

std::shared_ptr<BlockHandler> BlockHandler::create() {
    return std::shared_ptr<BlockHandler>(new BlockHandler({}, true));
}

// The session is held weakly, so this handler doesn't keep it alive. Once it is gone, or if null
// was given, the calls do nothing; they don't fall back to the shared session.
std::shared_ptr<BlockHandler> BlockHandler::createWithSession(const std::shared_ptr<LessonCommandSession>& session) {
    return std::shared_ptr<BlockHandler>(new BlockHandler(session, false));
}

std::shared_ptr<LessonCommandSession> BlockHandler::session() const {
    return shared_ ? LessonCommandSession::shareInstance() : session_.lock();
}

void BlockHandler::blockAllUserWithCourseIdIsBlock(const std::string& courseId, bool isBlock) {
    if (auto s = session()) s->blockAllUserWithCourseIdIsBlock(courseId, isBlock);
}

void BlockHandler::blockUserWithCourseIdUserId(const std::string& courseId, const std::string& userId) {
    if (auto s = session()) s->blockUserWithCourseIdUserId(courseId, userId);
}

void BlockHandler::unblockUserWithCourseIdUserId(const std::string& courseId, const std::string& userId) {
    if (auto s = session()) s->unblockUserWithCourseIdUserId(courseId, userId);
}

}  // namespace kvr
