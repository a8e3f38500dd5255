#pragma once
// What the open classroom hears of the lesson commands that the session handles itself:
// chat lines, mutes, the assistant's visibility and microphone states. Every operation
// is optional; all calls come on the main queue.

#include <cstdint>
#include <memory>
#include <string>

namespace kvr {

class CourseChat;

class LessonCommandDelegate {
public:
    virtual ~LessonCommandDelegate() = default;
    virtual void msgRecieveChatMessage(const std::shared_ptr<CourseChat>& chat) { (void)chat; }
    virtual void msgRecieveBlockMessage(const std::string& json) { (void)json; }
    virtual void msgRecieveAssitantVisableStatusAndIsFirstJoin(std::uint64_t status, std::uint64_t model) {
        (void)status, (void)model;
    }
    virtual void msgRecieveMicroPhoneStatusIsOnAndUserType(bool on, std::uint64_t role) { (void)on, (void)role; }
};

}  // namespace kvr
