#pragma once
// The mute operations passed unchanged to the lesson channel's command side (the shared
// session's unless another is given).

#include <memory>

#include "DataTransfer/BlockInterface.h"

namespace kvr {

class LessonCommandSession;

class BlockHandler : public BlockInterface {
public:
    // Over the shared session.
    static std::shared_ptr<BlockHandler> create();
    static std::shared_ptr<BlockHandler> createWithSession(const std::shared_ptr<LessonCommandSession>& session);

    void blockAllUserWithCourseIdIsBlock(const std::string& courseId, bool isBlock) override;
    void blockUserWithCourseIdUserId(const std::string& courseId, const std::string& userId) override;
    void unblockUserWithCourseIdUserId(const std::string& courseId, const std::string& userId) override;

private:
    explicit BlockHandler(std::weak_ptr<LessonCommandSession> session, bool shared)
        : session_(std::move(session)), shared_(shared) {}
    std::shared_ptr<LessonCommandSession> session() const;

    std::weak_ptr<LessonCommandSession> session_;
    bool shared_;
};

}  // namespace kvr
