#pragma once
// Builds lesson chat lines from a user record. Posting goes through the poster that
// the lesson's command session installs; the answer comes once the signalling
// service accepted the post.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kvr {

class CourseChat;
class UserModel;

class CourseChatHandler {
public:
    using Posted = std::function<void(bool accepted)>;
    using Poster = std::function<void(const std::shared_ptr<CourseChat>& chat, Posted done)>;

    static std::shared_ptr<CourseChatHandler> shareCourseChatHandler();

    // A line from the signed-in user with the content unchanged.
    static std::shared_ptr<CourseChat> initCourseChatWithTypeAndContent(std::int64_t type, const std::string& content);
    // A line from `user` (none: the fields stay empty) with the content unchanged.
    static std::shared_ptr<CourseChat> chatFromUserTypeContent(const std::shared_ptr<UserModel>& user,
                                                               std::int64_t type, const std::string& content);
    // Face names in square brackets become face codes, then listed words become "***".
    static std::string filteredText(const std::string& text);

    // A typed line (kind 1, filtered text) from the signed-in user; sends nothing.
    std::shared_ptr<CourseChat> sendMessageWithContent(const std::string& text);
    // A line of `type` with the filtered text, posted to the lesson channel; `done`
    // answers true once the service accepted it, false when it refused it or nothing
    // could post it.
    void sendMessageWithTypeAndContent(std::int64_t type, const std::string& text, Posted done);

    void setPoster(Poster poster) { poster_ = std::move(poster); }

private:
    Poster poster_;
};

}  // namespace kvr
