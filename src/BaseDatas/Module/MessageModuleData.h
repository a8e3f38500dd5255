#pragma once
// The message client ("message/") and the facade over the signed-in user's message
// store: fetching new messages, storing them with one conversation row per sender,
// unread counts and read marks, and the conversation list with the three fixed system
// conversations. It also keeps the in-class mute records of each lesson: a lesson-wide
// flag in the key-value rows and one "BlockUserTable" row per muted member.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BaseDatas/Module/BaseModuleData.h"
#include "Platform/Foundation/Date.h"

namespace kvr {

class MessageModel;
class MessageSessionModel;
class MessageParam;
class BlockUserModel;
class BlockUserModelList;

class MessageModuleData : public BaseModuleData {
public:
    using MessageListBlock = std::function<void(const std::vector<std::shared_ptr<MessageModel>>& list)>;
    using BlockUserList = std::vector<std::shared_ptr<BlockUserModel>>;

    static constexpr const char* kMessageRedPointChangeNotification = "cn.brelo.kvr.messageRedPointChange";
    static constexpr const char* kBlockUserNotification = "cn.brelo.blockUserKey";
    static constexpr const char* kBlockFeatureKey = "LevelForBlockIMMsg";

    static std::shared_ptr<MessageModuleData> sharedMessageModuleData() {
        return sharedInstance<MessageModuleData>();
    }
    // Direct creation; nullptr once the shared instance exists.
    static std::shared_ptr<MessageModuleData> create() { return allocInstance<MessageModuleData>(); }
    std::string modulePath() const override;

    // ---- Messages --------------------------------------------------------------------

    // New messages of "list"; "dt" is 0 when the parameter has none. Reply elements that
    // do not map are skipped.
    RequestTaskPtr requestMessageWithParam(const std::shared_ptr<MessageParam>& param, StartBlock start,
                                           MessageListBlock success, FailureBlock failure);

    // Stored messages, newest first, at most 20 (background read, answer on the main queue).
    static void getLoacalMessageWithDateSendIdSuccess(const std::optional<pf::Date>& date,
                                                      const std::optional<std::string>& sendId,
                                                      MessageListBlock success);
    // The page older than `last` (a message shown), by its time and id: none of the
    // messages that share its second is skipped. No `last`: the newest page.
    static void getLoacalMessageOlderThanMessageSendIdSuccess(const std::shared_ptr<MessageModel>& last,
                                                              const std::optional<std::string>& sendId,
                                                              MessageListBlock success);
    // Stores the new messages of a batch, in order, in one transaction; a message whose
    // id is stored already changes nothing (its read mark stays).
    static void batchInserMessageList(const std::vector<std::shared_ptr<MessageModel>>& list);
    // The same on a background queue; `success` (optional) then runs on the main queue.
    static void batchInserMessageListSuccess(const std::vector<std::shared_ptr<MessageModel>>& list,
                                             std::function<void()> success);
    // True when the message was new (and its conversation row now points at it).
    static bool insertMessageToDb(const std::shared_ptr<MessageModel>& message);

    static std::int64_t getMessageUnReadCount();
    static std::int64_t getUnReadCountBySendId(const std::string& sendId);
    // Marks read in the background; posts the red-point change (0) on the main queue
    // when no unread message is left anywhere.
    static void markMessageToReadBySendId(const std::string& sendId);
    static void markMessageToReadWithMsgId(const std::string& msgId);
    static void markMessageAllToRead();

    // The conversation list. Its first page (no date) always starts with the fixed
    // conversations "0", "1" and "2", stored or not; a later page (older than the last
    // row's time, and of that second after its sender) never repeats them.
    static std::vector<std::shared_ptr<MessageSessionModel>> getMessageChatListWithDT(
        const std::optional<pf::Date>& date, const std::optional<std::string>& afterSenderId = std::nullopt);
    // The merge alone, over rows as the table gives them (newest first, at most 20): the
    // three fixed ones first, in their order, then the others as given.
    static std::vector<std::shared_ptr<MessageSessionModel>> mergeFixedSessions(
        std::vector<std::shared_ptr<MessageSessionModel>> rows);

    // ---- In-class mute records ---------------------------------------------------------

    static std::string blockKeyOf(const std::string& courseId);  // "ConferenceIsBlockKey_<id>"

    static void InitIsInConferenceDic();
    static void quitConferenceWithCourseId(const std::string& courseId);
    // True once a received mute list was applied to the lesson in this run.
    static bool isInConferenceWithCourseId(const std::string& courseId);

    static bool isNeedSendSyncBlockUserDataWithCourseId(const std::string& courseId);
    static std::shared_ptr<BlockUserModelList> getSyncBlockUserDataWithCourseId(const std::string& courseId);
    static void syncBlockUserStatusListCourseId(const std::shared_ptr<BlockUserModelList>& list,
                                                const std::string& courseId);
    static void syncUnBlockUserStatusListCourseId(const std::shared_ptr<BlockUserModelList>& list,
                                                  const std::string& courseId);
    static void postNotifyBlockCourseId(bool forAll, const std::string& courseId);
    static void postNotifyUnBlockUnBlockUsers(bool forAll, const BlockUserList& unBlockUsers);

    static void blockAllUserWithCourseIdIsBlock(const std::string& courseId, bool isBlock);
    static bool isBlockUserWithCourseId(const std::string& courseId);
    static bool isAllUnBlockWithCourseId(const std::string& courseId);
    static void blockUserWithCourseIdUserId(const std::string& courseId, const std::string& userId);
    static void unblockUserWithCourseIdUserId(const std::string& courseId, const std::string& userId);
    static BlockUserList getBlockUsersWithCourseId(const std::string& courseId);
    static bool myselfIsBlockWithCourseId(const std::optional<std::string>& courseId);
    // Reports the lesson's mute state to the server (type 1 all, 2 the listed uids).
    static void requestBlockDataWithCourseId(const std::string& courseId);
    // "disableUsers" of the report: each row's uid, taken from its identity, joined by ",".
    static std::string disableUsersOf(const BlockUserList& rows);

protected:
    MessageModuleData() = default;
    friend class BaseModuleData;
};

}  // namespace kvr
