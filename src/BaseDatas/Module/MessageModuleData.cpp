/*
 * Stores downloaded messages and keeps one conversation row per sender pointing at a newly stored
 * message, then serves pages, unread counts and the conversation list from those tables. Many of
 * the reads and writes go to the global queue and answer on the main queue, while the rest run on
 * the caller's thread. The mute half keeps a lesson's state in two places, a key-value flag for
 * the whole lesson and one row per muted member, and received lists, local changes and server
 * reports all go through both. A mutex-guarded map, held only in memory, remembers which lessons
 * have already had a received list applied, because the first one replaces the stored rows.
 */
#include "BaseDatas/Module/MessageModuleData.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>

#include <nlohmann/json.hpp>

#include "BaseDatas/Adapter/BlockUserDataAdapter.h"
#include "BaseDatas/Adapter/MessageDataAdapter.h"
#include "BaseDatas/Adapter/MessageSessionDataAdapter.h"
#include "BaseDatas/DAL/SQLiteMapper.h"
#include "BaseDatas/Helper/DataConfig.h"
#include "BaseDatas/Helper/KeyValueService.h"
#include "BaseDatas/Helper/UserLevelHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/BlockUserModel.h"
#include "BaseDatas/Model/BlockUserModelList.h"
#include "BaseDatas/Model/BlockUserNotificationModel.h"
#include "BaseDatas/Model/MessageModel.h"
#include "BaseDatas/Model/MessageParam.h"
#include "BaseDatas/Model/MessageSessionModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/ScheduleMoreModuleData.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"

namespace kvr {

using nlohmann::json;

namespace {

using MessageList = std::vector<std::shared_ptr<MessageModel>>;
using SessionList = std::vector<std::shared_ptr<MessageSessionModel>>;

// A placeholder for a sender without any message: only id, name and the "no messages" text are
// set, so it carries no message id and no time.
std::shared_ptr<MessageSessionModel> fixedSession(const char* senderId, const char* senderName) {
    auto session = MessageSessionModel::create();
    session->setSenderId(std::string(senderId));
    session->setSenderName(std::string(senderName));
    session->setMessage(std::string("暂无消息"));
    return session;
}

struct FixedSender {
    const char* id;
    const char* name;
};
// The order here is the order in the conversation list. Index 0 also gets special treatment in
// mergeFixedSessions, so entries can't be reordered freely.
constexpr FixedSender kFixedSenders[] = {{"0", "系统通知"}, {"1", "课程安排"}, {"2", "上课提醒"}};

std::shared_ptr<MessageSessionModel> fixedSessionAt(std::size_t index) {
    return fixedSession(kFixedSenders[index].id, kFixedSenders[index].name);
}

bool isFixedSender(const std::string& senderId) {
    return std::any_of(std::begin(kFixedSenders), std::end(kFixedSenders),
                       [&](const FixedSender& fixed) { return senderId == fixed.id; });
}

// Copies the latest message's fields into a new session object, so later changes to the row (such
// as its name) don't touch the message.
std::shared_ptr<MessageSessionModel> sessionOfMessage(const MessageModel& message) {
    auto session = MessageSessionModel::create();
    session->setSenderId(message.senderId());
    session->setMsgId(message.msgId());
    session->setMessage(message.message());
    session->setSenderType(message.senderType());
    session->setSenderName(message.senderName());
    session->setSenderHeadImg(message.senderHeadImg());
    session->setTs(message.ts());
    return session;
}

// Stores one message and points its sender's conversation at it; runs inside the
// caller's transaction or on its own.
bool storeMessage(const std::shared_ptr<MessageModel>& message) {
    // The conversation row is updated only after a successful insert. A message downloaded a
    // second time returns false here and can't move its conversation back to old content.
    if (!message || !MessageDataAdapter::insertMessage(message)) return false;
    MessageSessionDataAdapter::insertOrUpdateSession(message);
    return true;
}

// On the main queue the observers run before this returns; from any other queue the post is only
// queued, so callers can't rely on observers having run. Name and object are captured by value
// because the caller's arguments may be gone by then.
void postOnMain(const std::string& name, std::any object) {
    auto post = [name, object] { pf::NotificationCenter::defaultCenter().postNotificationName(name, object); };
    if (pf::DispatchQueue::main()->isCurrent())
        post();
    else
        pf::DispatchQueue::main()->async(post);
}

// --- In-class mute records --------------------------------------------------------------

std::mutex& conferenceMutex() {
    static std::mutex m;
    return m;
}
// IsInConferenceDic: none until InitIsInConferenceDic.
std::optional<std::map<std::string, int>>& conferenceDic() {
    // Callers hold conferenceMutex() while they use the returned reference; the function itself
    // takes no lock.
    static std::optional<std::map<std::string, int>> dic;
    return dic;
}

// Empty when nobody is signed in. Callers test for that before comparing, since a row without a
// user id also reads as an empty string.
std::string myIdentity() {
    auto user = VNTGlobal::sharedVNTGlobal()->userModel();
    return user ? user->getUserId() : std::string();
}

// The first apply of a received list in this run drops the lesson's stored rows.
void enterConferenceOnce(const std::string& courseId) {
    // Must stay outside the lock below: it takes the same non-recursive mutex itself. It also
    // guarantees that the optional dereferenced there holds a map, as nothing resets it
    // afterwards.
    MessageModuleData::InitIsInConferenceDic();
    const std::string key = MessageModuleData::blockKeyOf(courseId);
    bool first = false;
    {
        // Test and set happen under one lock, so of two overlapping callers just one sees the
        // lesson as new. The table is cleared after the lock is released, which keeps database
        // work out of the critical section.
        std::lock_guard<std::mutex> lock(conferenceMutex());
        auto& dic = *conferenceDic();
        if (!dic.count(key)) {
            dic[key] = 1;
            first = true;
        }
    }
    if (first) BlockUserDataAdapter::removeAllUsersWithCourseId(courseId);
}

// Both outcomes are only logged; no caller learns whether the report arrived.
void sendBlockReport(const std::string& courseId, std::int64_t type, const std::optional<std::string>& users) {
    ScheduleMoreModuleData::sharedScheduleMoreModuleData()->requestDisableSendMsgWithCourseIDTypeDisableUsers(
        courseId, type, users, nullptr,
        [](std::int64_t, const json&) { std::fprintf(stderr, "%s[行号:%d] 请交禁言数据成功\n", __func__, __LINE__); },
        [](const std::string&) { std::fprintf(stderr, "%s[行号:%d] 请交禁言数据失败\n", __func__, __LINE__); });
}

// The rows hold "uid_role" and leave their uid field empty, so the uid is read from
// the identity itself.
std::string uidOfIdentity(const BlockUserModel& row) {
    // "12_2" gives "12". Without an underscore find returns npos and the whole text is kept; a
    // missing identity gives an empty uid, which disableUsersOf skips.
    const std::string identity = row.userId().value_or("");
    return identity.substr(0, identity.find('_'));
}

}  // namespace

std::string MessageModuleData::modulePath() const { return DataConfig::GET_MESSAGE_MODUL_PATH(); }

// ---- Messages ----------------------------------------------------------------------------

RequestTaskPtr MessageModuleData::requestMessageWithParam(const std::shared_ptr<MessageParam>& param,
                                                          StartBlock start, MessageListBlock success,
                                                          FailureBlock failure) {
    // Every synchronisation answers its own caller, even when another one overlaps it: the
    // launch and the message list both download, and storing the same message twice
    // changes nothing, while a dropped reply would leave its list refreshing for good.
    SuccessBlock delivered;
    if (success)
        delivered = [success](const ResultList& results) {
            // The pointer form of any_cast yields null on another type instead of throwing, so the
            // caller still gets its answer, with an empty list.
            MessageList list;
            if (!results.empty())
                if (auto p = std::any_cast<MessageList>(&results[0])) list = *p;
            success(list);
        };
    // Without a parameter the nested braces build the JSON object {"dt": 0}, not an array.
    return request(
        getRequstPath("list"),
        param ? param->pagingFields() : json{{"dt", 0}},
        [](const json& bizData) -> ResultList {
            MessageList list;
            // The checks come before the const operator[], which is undefined for a missing key. A
            // reply without an "items" array maps to an empty list.
            if (bizData.is_object() && bizData.contains("items") && bizData["items"].is_array()) {
                for (const auto& item : bizData["items"]) {
                    // One broken element must not cost the rest of the batch.
                    if (auto message = BaseModel::modelWithJson<MessageModel>(item)) list.push_back(message);
                }
            }
            return {true, list};
        },
        start, std::move(delivered), std::move(failure));
}

void MessageModuleData::getLoacalMessageWithDateSendIdSuccess(const std::optional<pf::Date>& date,
                                                              const std::optional<std::string>& sendId,
                                                              MessageListBlock success) {
    // Everything is captured by value, since the caller's references may be gone when the block
    // runs.
    pf::DispatchQueue::global()->async([date, sendId, success] {
        auto list = MessageDataAdapter::getMessgeListSendId(date, sendId);
        if (success) pf::DispatchQueue::main()->async([success, list] { success(list); });
    });
}

void MessageModuleData::getLoacalMessageOlderThanMessageSendIdSuccess(const std::shared_ptr<MessageModel>& last,
                                                                      const std::optional<std::string>& sendId,
                                                                      MessageListBlock success) {
    // Time and id are read here, on the calling thread, so the background block never touches a
    // model that the list may still be showing.
    std::optional<pf::Date> date;
    std::optional<std::string> msgId;
    if (last) date = last->ts(), msgId = last->msgId();
    pf::DispatchQueue::global()->async([date, msgId, sendId, success] {
        // The id only separates messages within the second given by the date. Without a date it is
        // dropped too, and the query returns the newest page.
        auto list = MessageDataAdapter::getMessgeListSendId(date, sendId, date ? msgId : std::nullopt);
        if (success) pf::DispatchQueue::main()->async([success, list] { success(list); });
    });
}

void MessageModuleData::batchInserMessageList(const std::vector<std::shared_ptr<MessageModel>>& list) {
    if (list.empty()) return;
    // The block returns true even when storeMessage refused some messages, so a duplicate in the
    // batch doesn't count as a failure of the whole.
    SQLiteMapper::inTransaction(MessageModel::schema(), [&] {
        for (auto& message : list) storeMessage(message);
        return true;
    });
}

void MessageModuleData::batchInserMessageListSuccess(const std::vector<std::shared_ptr<MessageModel>>& list,
                                                     std::function<void()> success) {
    // `success` is queued only after the batch call has returned, so a reload started from it
    // comes after the writes.
    pf::DispatchQueue::global()->async([list, success] {
        batchInserMessageList(list);
        if (success) pf::DispatchQueue::main()->async(success);
    });
}

// Runs on the caller's thread and opens no transaction around its two writes.
bool MessageModuleData::insertMessageToDb(const std::shared_ptr<MessageModel>& message) {
    return storeMessage(message);
}

std::int64_t MessageModuleData::getMessageUnReadCount() { return MessageDataAdapter::getUnReadCount(); }

std::int64_t MessageModuleData::getUnReadCountBySendId(const std::string& sendId) {
    return MessageDataAdapter::getUnReadCountBySendId(sendId);
}

void MessageModuleData::markMessageToReadBySendId(const std::string& sendId) {
    pf::DispatchQueue::global()->async([sendId] {
        MessageDataAdapter::markMessageToReadWithSendId(sendId);
        // The count covers all senders: marking one conversation read while another still has 3
        // unread messages posts nothing.
        if (MessageDataAdapter::getUnReadCount() != 0) return;
        // The background block waits until the observers have run. A synchronous call like this
        // would deadlock from the main queue itself, so it has to stay inside the global-queue
        // block.
        pf::DispatchQueue::main()->sync([] {
            // std::any keeps the exact type, so the zero is posted as std::int64_t; a plain 0
            // would arrive as int and fail a cast to the wider type.
            pf::NotificationCenter::defaultCenter().postNotificationName(kMessageRedPointChangeNotification,
                                                                         std::int64_t(0));
        });
    });
}

// Unlike the per-sender mark, this works on the caller's thread and posts no red-point change
// itself; the same holds for markMessageAllToRead.
void MessageModuleData::markMessageToReadWithMsgId(const std::string& msgId) {
    MessageDataAdapter::markMessageToRead(msgId);
}

void MessageModuleData::markMessageAllToRead() { MessageDataAdapter::markMessageAllToRead(); }

// Example for a first page whose rows come from senders "7", "1" and "9": "1" is found, an older
// message of "0" is looked up, and "2" has none. The merge then returns "0", "1", a placeholder
// for "2", "7", "9".
std::vector<std::shared_ptr<MessageSessionModel>> MessageModuleData::getMessageChatListWithDT(
    const std::optional<pf::Date>& date, const std::optional<std::string>& afterSenderId) {
    SessionList rows;
    for (auto& message : MessageDataAdapter::getMessageChatListWithDT(date, afterSenderId))
        if (message) rows.push_back(sessionOfMessage(*message));
    // The fixed conversations lead the first page; a later page leaves them out.
    if (date) {
        // Removal happens after the read, so a later page can be shorter than what the table
        // returned, or even empty.
        rows.erase(std::remove_if(rows.begin(), rows.end(), [](const auto& row) { return isFixedSender(row->senderId()); }),
                   rows.end());
        return rows;
    }
    // A fixed sender whose latest message is older than the page's: its own latest.
    for (const auto& fixed : kFixedSenders) {
        if (std::any_of(rows.begin(), rows.end(), [&](const auto& row) { return row->senderId() == fixed.id; }))
            continue;
        // The list is newest first, so its front is the sender's latest message. With none stored
        // nothing is added, and the merge supplies the placeholder. Where the row is appended
        // doesn't matter, because the merge places fixed senders by the table's order.
        auto latest = MessageDataAdapter::getMessgeListSendId(std::nullopt, std::string(fixed.id));
        if (!latest.empty() && latest.front()) rows.push_back(sessionOfMessage(*latest.front()));
    }
    return mergeFixedSessions(std::move(rows));
}

// `rows` is a copy of the vector but not of the sessions: the merged list shares the session
// objects with the caller's. Null rows are dropped.
std::vector<std::shared_ptr<MessageSessionModel>> MessageModuleData::mergeFixedSessions(SessionList rows) {
    SessionList merged;
    for (std::size_t i = 0; i < std::size(kFixedSenders); ++i) {
        auto found = std::find_if(rows.begin(), rows.end(),
                                  [&](const auto& row) { return row && row->senderId() == kFixedSenders[i].id; });
        if (found == rows.end()) {
            merged.push_back(fixedSessionAt(i));
            continue;
        }
        // Only the first fixed conversation gets its title forced over the name stored with the
        // message; the other two keep theirs. The change is visible through the caller's pointers
        // as well.
        if (i == 0) (*found)->setSenderName(std::string(kFixedSenders[0].name));
        merged.push_back(*found);
    }
    // Filtering by id instead of erasing the found rows also drops a second row of the same fixed
    // sender.
    for (auto& row : rows)
        if (row && !isFixedSender(row->senderId())) merged.push_back(row);
    return merged;
}

// ---- In-class mute records -------------------------------------------------------------------

std::string MessageModuleData::blockKeyOf(const std::string& courseId) { return "ConferenceIsBlockKey_" + courseId; }

// Safe to call repeatedly: an existing map is kept, so lessons already entered aren't forgotten.
void MessageModuleData::InitIsInConferenceDic() {
    std::lock_guard<std::mutex> lock(conferenceMutex());
    if (!conferenceDic()) conferenceDic().emplace();
}

// Forgets only the in-memory mark; flag and member rows stay stored. The next received list counts
// as the first again and clears the old rows before it is applied.
void MessageModuleData::quitConferenceWithCourseId(const std::string& courseId) {
    std::lock_guard<std::mutex> lock(conferenceMutex());
    if (conferenceDic()) conferenceDic()->erase(blockKeyOf(courseId));
}

bool MessageModuleData::isInConferenceWithCourseId(const std::string& courseId) {
    std::lock_guard<std::mutex> lock(conferenceMutex());
    return conferenceDic() && conferenceDic()->count(blockKeyOf(courseId)) != 0;
}

// Tests that the entry exists, not what it says. A lesson whose mute was lifted has a stored false
// and still needs syncing, unlike one where muting was never touched.
bool MessageModuleData::isNeedSendSyncBlockUserDataWithCourseId(const std::string& courseId) {
    return KeyValueService::getModelWithKey(blockKeyOf(courseId)) != nullptr;
}

// With the lesson-wide flag set, the user list is left unfilled, as the flag already covers every
// member.
std::shared_ptr<BlockUserModelList> MessageModuleData::getSyncBlockUserDataWithCourseId(const std::string& courseId) {
    auto list = BlockUserModelList::create();
    list->setIsAll(isBlockUserWithCourseId(courseId));
    if (!list->isAll()) list->setUsers(getBlockUsersWithCourseId(courseId));
    return list;
}

// Applies a received mute list. The lesson is entered first, since that may clear the rows; doing
// it after the save would delete what was just received.
void MessageModuleData::syncBlockUserStatusListCourseId(const std::shared_ptr<BlockUserModelList>& list,
                                                        const std::string& courseId) {
    InitIsInConferenceDic();
    if (!list) return;
    enterConferenceOnce(courseId);
    if (list->isAll()) {
        blockAllUserWithCourseIdIsBlock(courseId, true);
        BlockUserDataAdapter::removeAllUsersWithCourseId(courseId);
        postNotifyBlockCourseId(true, courseId);
        return;
    }
    blockAllUserWithCourseIdIsBlock(courseId, false);
    // An empty list that isn't for all ends here: the flag is already cleared, and no notification
    // is posted.
    if (list->users().empty()) return;
    const pf::Date now = pf::Date::now();
    // The received models are completed in place, so the caller's list changes too. All of them
    // get the same creation time.
    for (auto& user : list->users()) {
        if (!user) continue;
        user->setCourseId(courseId);
        user->setCreateTime(now);
    }
    BlockUserDataAdapter::batchSaveBlockUsers(list->users());
    // Must follow the save: the notification reads the muted members back from the table, and so
    // covers earlier rows of the lesson as well as the ones just received.
    postNotifyBlockCourseId(false, courseId);
}

void MessageModuleData::syncUnBlockUserStatusListCourseId(const std::shared_ptr<BlockUserModelList>& list,
                                                          const std::string& courseId) {
    InitIsInConferenceDic();
    if (!list) return;
    enterConferenceOnce(courseId);
    // Cleared for a partial list too, so unmuting named members also ends a lesson-wide mute.
    blockAllUserWithCourseIdIsBlock(courseId, false);
    if (list->isAll()) {
        BlockUserDataAdapter::removeAllUsersWithCourseId(courseId);
        postNotifyUnBlockUnBlockUsers(true, {});
        return;
    }
    if (list->users().empty()) return;
    BlockUserDataAdapter::removeBlockUsersCourseId(list->users(), courseId);
    // The received list is passed along because the removed rows can no longer be read from the
    // table.
    postNotifyUnBlockUnBlockUsers(false, list->users());
}

namespace {

// uidArray of a member change: every identity for a member with the mute permission,
// else the signed-in user's own identity when it is among them.
std::vector<std::string> identitiesToMark(const MessageModuleData::BlockUserList& rows) {
    // With stored identities "5_2" and "6_2", a member holding the permission gets both; without
    // it, user "6_2" gets only "6_2" and user "7_2" gets an empty list.
    std::vector<std::string> ids;
    if (UserLevelHelper::isCanDoWithFunctionName(MessageModuleData::kBlockFeatureKey)) {
        for (auto& row : rows)
            if (row) ids.push_back(row->userId().value_or(""));
        return ids;
    }
    const std::string me = myIdentity();
    for (auto& row : rows)
        if (row && !me.empty() && row->userId().value_or("") == me) return {me};
    return ids;
}

}  // namespace

void MessageModuleData::postNotifyBlockCourseId(bool forAll, const std::string& courseId) {
    auto model = BlockUserNotificationModel::create();
    model->setForAll(forAll);
    model->setBlock(true);
    // For a lesson-wide mute uidArray is left unset, and observers have to go by forAll.
    if (!forAll) model->setUidArray(identitiesToMark(getBlockUsersWithCourseId(courseId)));
    postOnMain(kBlockUserNotification, model);
}

void MessageModuleData::postNotifyUnBlockUnBlockUsers(bool forAll, const BlockUserList& unBlockUsers) {
    auto model = BlockUserNotificationModel::create();
    model->setForAll(forAll);
    model->setBlock(false);
    if (!forAll && !unBlockUsers.empty()) model->setUidArray(identitiesToMark(unBlockUsers));
    postOnMain(kBlockUserNotification, model);
}

// The flag is written for false as well, which is what makes the entry exist for
// isNeedSendSyncBlockUserDataWithCourseId. Setting it to true deletes the member rows, so
// individual mutes don't come back when the lesson-wide one is lifted.
void MessageModuleData::blockAllUserWithCourseIdIsBlock(const std::string& courseId, bool isBlock) {
    KeyValueService::saveWithKeyBoolVal(blockKeyOf(courseId), isBlock);
    if (isBlock) BlockUserDataAdapter::removeAllUsersWithCourseId(courseId);
}

bool MessageModuleData::isBlockUserWithCourseId(const std::string& courseId) {
    return KeyValueService::getBoolWithKey(blockKeyOf(courseId));
}

// True only when muting was touched and then fully lifted: an entry exists, its flag is false and
// no member row is left. A lesson without an entry gives false, although it has no lesson-wide
// mute recorded.
bool MessageModuleData::isAllUnBlockWithCourseId(const std::string& courseId) {
    auto entry = KeyValueService::getModelWithKey(blockKeyOf(courseId));
    if (!entry || isBlockUserWithCourseId(courseId)) return false;
    return !BlockUserDataAdapter::isExistWithCourseId(courseId);
}

void MessageModuleData::blockUserWithCourseIdUserId(const std::string& courseId, const std::string& userId) {
    // Muting one member replaces a lesson-wide mute, so the flag goes first, even when the member
    // turns out to have a row already.
    blockAllUserWithCourseIdIsBlock(courseId, false);
    // A member muted twice keeps one row, so lists and reports name it once.
    if (BlockUserDataAdapter::isExistWithUserIdCourseId(userId, courseId)) return;
    auto row = BlockUserModel::create();
    row->setUserId(userId);
    row->setCourseId(courseId);
    row->setCreateTime(pf::Date::now());
    BlockUserDataAdapter::batchSaveBlockUsers({row});
}

void MessageModuleData::unblockUserWithCourseIdUserId(const std::string& courseId, const std::string& userId) {
    // Written even when the member had no row, so the lesson counts as touched and gets synced.
    blockAllUserWithCourseIdIsBlock(courseId, false);
    BlockUserDataAdapter::removeBlockUserWithUidCourseId(userId, courseId);
}

MessageModuleData::BlockUserList MessageModuleData::getBlockUsersWithCourseId(const std::string& courseId) {
    return BlockUserDataAdapter::getBlockUsersWithCourseId(courseId);
}

// The lesson-wide flag is checked first and applies even with nobody signed in; the member row
// needs an identity to compare. A missing or empty lesson id is never muted.
bool MessageModuleData::myselfIsBlockWithCourseId(const std::optional<std::string>& courseId) {
    if (!courseId || courseId->empty()) return false;
    if (isBlockUserWithCourseId(*courseId)) return true;
    const std::string me = myIdentity();
    return !me.empty() && BlockUserDataAdapter::isExistWithUserIdCourseId(me, *courseId);
}

// Rows "12_2", null, one without identity and "15_2" give "12,15". The comma depends on what is
// already joined, so skipped rows leave no empty entries.
std::string MessageModuleData::disableUsersOf(const BlockUserList& rows) {
    std::string joined;
    for (auto& row : rows) {
        if (!row) continue;
        std::string uid = uidOfIdentity(*row);
        if (uid.empty()) continue;
        if (!joined.empty()) joined += ",";
        joined += uid;
    }
    return joined;
}

// Reports the stored state as a whole, not a change, so it belongs after the local update. With
// nobody muted it sends type 2 and no user list at all, instead of an empty string.
void MessageModuleData::requestBlockDataWithCourseId(const std::string& courseId) {
    const bool all = isBlockUserWithCourseId(courseId);
    std::optional<std::string> users;
    if (!all) {
        std::string joined = disableUsersOf(getBlockUsersWithCourseId(courseId));
        if (!joined.empty()) users = joined;
    }
    sendBlockReport(courseId, all ? 1 : 2, users);
}

}  // namespace kvr
