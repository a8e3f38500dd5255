#pragma once
// The mute operations of the lesson channel.

#include <string>

namespace kvr {

class BlockInterface {
public:
    virtual ~BlockInterface() = default;
    virtual void blockAllUserWithCourseIdIsBlock(const std::string& courseId, bool isBlock) = 0;
    virtual void blockUserWithCourseIdUserId(const std::string& courseId, const std::string& userId) = 0;
    virtual void unblockUserWithCourseIdUserId(const std::string& courseId, const std::string& userId) = 0;
    // Heard by the signalling session only.
    virtual void recieveBlockMessageWithContent(const std::string&) {}
};

}  // namespace kvr
