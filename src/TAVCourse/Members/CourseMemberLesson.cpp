#include "TAVCourse/Members/CourseMemberLesson.h"

#include <nlohmann/json.hpp>

#include "Base/Search/RealtimeSearchUtil.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "BaseDatas/Helper/UserLevelHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/BlockUserNotificationModel.h"
#include "BaseDatas/Model/ParticipantDisplayModel.h"
#include "BaseDatas/Model/ParticipantModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/MessageModuleData.h"
#include "DataTransfer/LessonCommandSession.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "PublicUIClass/Dialogs/KVRAlertButtonItem.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"

namespace kvr {

std::shared_ptr<LessonCommandSession> CourseMemberLesson::session() const {
    return commands ? commands() : LessonCommandSession::shareInstance();
}

bool CourseMemberLesson::blockAll(const std::string& courseId) const {
    return isBlockAll ? isBlockAll(courseId) : MessageModuleData::isBlockUserWithCourseId(courseId);
}

bool CourseMemberLesson::mayMute() { return UserLevelHelper::isCanDoWithFunctionName("LevelForBlockIMMsg"); }

std::string CourseMemberLesson::identityOf(const ParticipantModel& member) {
    const auto& display = member.displayModel();
    if (!display || !display->uid() || display->uid()->empty()) return "";
    return UserModel::getUserIdentityRole(*display->uid(), static_cast<std::uint64_t>(display->role()));
}

bool CourseMemberLesson::tapMayMute(const std::string& courseId, const ParticipantModel& member) const {
    if (!mayMute() || blockAll(courseId)) return false;
    const auto& display = member.displayModel();
    // Without a decoded identity there is nobody to address.
    if (!display) return false;
    auto user = VNTGlobal::sharedVNTGlobal()->userModel();
    if (user && identityOf(member) == user->getUserId()) return false;
    return display->role() != 1 && !UserModel::isAdministratorByLevel(display->level());
}

void CourseMemberLesson::toggleMember(const std::string& courseId, ParticipantModel& member) const {
    const std::string identity = identityOf(member);
    auto model = BlockUserNotificationModel::create();
    model->setForAll(false);
    if (!identity.empty()) model->setUidArray({identity});
    model->setBlock(!member.isBlocked());
    if (auto commands = session(); commands && !identity.empty()) {
        if (member.isBlocked())
            commands->unblockUserWithCourseIdUserId(courseId, identity);
        else
            commands->blockUserWithCourseIdUserId(courseId, identity);
    }
    member.setIsBlocked(model->block());
    postNotification(model);
}

std::shared_ptr<KVRAlertView> CourseMemberLesson::confirmMuteAll(const std::string& courseId,
                                                                 std::function<void()> confirmed) const {
    const bool old = blockAll(courseId);
    auto lesson = *this;
    auto ok = KVRAlertButtonItem::itemWithLabelAction("确定", [lesson, courseId, old, confirmed] {
        if (confirmed) confirmed();
        if (auto commands = lesson.session()) commands->blockAllUserWithCourseIdIsBlock(courseId, !old);
        auto model = BlockUserNotificationModel::create();
        model->setForAll(true);
        model->setBlock(!old);
        postNotification(model);
    });
    auto alert = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems(
        old ? "确认解除全体禁言？" : "确认开启全体禁言？", KVRAlertButtonItem::itemWithLabel("取消"), {ok});
    alert->setCancelBtnTextColor(ThemeColorHelper::currentThemeColor());
    alert->show();
    return alert;
}

CourseMemberLesson::Index CourseMemberLesson::indexOf(const Members& members) {
    Index index;
    for (const auto& m : members)
        if (m && m->displayModel()) index.push_back(m->displayModel());
    return index;
}

CourseMemberLesson::Members CourseMemberLesson::membersOfMatches(const Members& members, const Index& matches) {
    Members rows;
    for (const auto& match : matches)
        for (const auto& m : members)
            if (m && m->displayModel() == match) rows.push_back(m);
    return rows;
}

void CourseMemberLesson::search(const Index& index, const std::string& text, std::function<void(Index)> found) {
    // The utility matches JSON items; each carries its place in this snapshot of the index.
    nlohmann::json source = nlohmann::json::array();
    for (std::size_t i = 0; i < index.size(); ++i)
        source.push_back({{"name", index[i]->name().value_or("")}, {"place", i}});
    auto snapshot = std::make_shared<const Index>(index);
    RealtimeSearchUtil::currentUtil()->realtimeSearchWithSourceSearchTextCollationStringSelectorsArrayResultBlock(
        source, text, {"name"}, [snapshot, found](const nlohmann::json& results) {
            Index matches;
            if (results.is_array())
                for (const auto& item : results) {
                    const auto place = item.is_object() ? item.value("place", std::size_t(-1)) : std::size_t(-1);
                    if (place < snapshot->size()) matches.push_back((*snapshot)[place]);
                }
            pf::dispatchAsyncMain([found, matches = std::move(matches)] {
                if (found) found(matches);
            });
        });
}

void CourseMemberLesson::postNotification(const std::shared_ptr<BlockUserNotificationModel>& model) {
    pf::NotificationCenter::defaultCenter().postNotificationName(MessageModuleData::kBlockUserNotification, model);
}

}  // namespace kvr
