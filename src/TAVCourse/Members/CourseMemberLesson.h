#pragma once
// What the tablet member list and the phone member grid share: where they reach the
// running lesson (its command session, its lesson-wide mute flag), who may be muted by a
// tap, the mute requests with their notification, the mute-all confirmation and the
// search of members by name.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvr {

class BlockUserNotificationModel;
class KVRAlertView;
class LessonCommandSession;
class ParticipantDisplayModel;
class ParticipantModel;

class CourseMemberLesson {
public:
    using Members = std::vector<std::shared_ptr<ParticipantModel>>;
    using Index = std::vector<std::shared_ptr<ParticipantDisplayModel>>;

    // Each slot left empty takes the application's: the shared command session and the
    // flag in the signed-in user's database.
    std::function<std::shared_ptr<LessonCommandSession>()> commands;
    std::function<bool(const std::string& courseId)> isBlockAll;

    std::shared_ptr<LessonCommandSession> session() const;
    bool blockAll(const std::string& courseId) const;

    // The user's level allows muting ("LevelForBlockIMMsg").
    static bool mayMute();
    // "uid_role" of the member; "" without a decoded identity.
    static std::string identityOf(const ParticipantModel& member);
    // Whether a tap on the member may change its mute: the user may mute, not everyone is
    // muted, and the member is not the user, a teacher or at administrator level.
    bool tapMayMute(const std::string& courseId, const ParticipantModel& member) const;
    // Mutes a member who is not muted, else unmutes; marks it and posts the notification.
    void toggleMember(const std::string& courseId, ParticipantModel& member) const;
    // Asks "确认开启全体禁言？" (or "确认解除全体禁言？" while everyone is muted); on "确定"
    // runs `confirmed`, sends the lesson-wide mute and posts the notification.
    std::shared_ptr<KVRAlertView> confirmMuteAll(const std::string& courseId, std::function<void()> confirmed) const;

    // The display models of the members that have one, in member order.
    static Index indexOf(const Members& members);
    // The members whose display model is one of `matches` (by identity), in match order.
    static Members membersOfMatches(const Members& members, const Index& matches);
    // Searches `index` by name off the main queue; `found` runs on the main queue with the
    // matching display models in index order.
    static void search(const Index& index, const std::string& text, std::function<void(Index)> found);

    static void postNotification(const std::shared_ptr<BlockUserNotificationModel>& model);
};

}  // namespace kvr
