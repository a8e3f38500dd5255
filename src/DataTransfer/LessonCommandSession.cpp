/*
 * Carries lesson commands both ways between the classroom and its session. An outgoing call builds
 * the data, sends it, and for board changes also hands it to the recorder and to the board state
 * from which catch-ups are made. Incoming text is decoded, dropped if it repeats an earlier send,
 * checked for the sender's rights and picture addresses, and then dispatched by name to the
 * operator, the delegate or the catch-up assembly. A replayed command enters at the dispatch step
 * with no account: it skips the sender checks and leaves the board state and the catch-up alone.
 */
#include "DataTransfer/LessonCommandSession.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <mutex>
#include <random>
#include <utility>
#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/MediaHostRule.h"
#include "BaseDatas/Model/BlockUserModelList.h"
#include "BaseDatas/Model/ExamResultModel.h"
#include "BaseDatas/Model/PublishExamModel.h"
#include "BaseDatas/Model/ReplyExamModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/MessageModuleData.h"
#include "CourseHandle/DoodleAction.h"
#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/CourseChat.h"
#include "DataTransfer/CourseChatHandler.h"
#include "DataTransfer/DorezAzaZoridad.h"
#include "DataTransfer/LessonCommandDelegate.h"
#include "DataTransfer/LessonCommandFrame.h"
#include "DataTransfer/LessonRecorder.h"
#include "DataTransfer/LessonSenderRules.h"
#include "DataTransfer/RecieveOperator.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "RVUtils/NSCategory/NSDictionaryCategory.h"

namespace kvr {

namespace {

using Dic = NSDictionaryCategory;

constexpr std::int64_t kCommandInClass = 1;
// A failed message goes into the log only this far: enough to tell what it was.
constexpr std::size_t kCommandLoggedBytes = 1024;

// The first bytes of a text, cut at a character boundary, and only when it is UTF-8
// (the log writes JSON).
std::string commandLoggedText(const std::string& text) {
    // The cut moves back while it stands on a continuation byte. A three-byte character at bytes
    // 1023 to 1025 puts the first cut, 1024, inside it; one step back gives 1023 and the character
    // is left out whole. A text of at most 1024 bytes is not cut.
    std::size_t cut = std::min(text.size(), kCommandLoggedBytes);
    while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    std::string head = text.substr(0, cut);
    return pf::Json::dumpCompact(nlohmann::json(head)) ? head : std::string();
}

// Copies the listed keys and leaves out those missing or null, so whatever else a model's
// dictionary holds stays off the wire. With the keys id and answer, {"id": 3, "answer": null, "x":
// 1} becomes {"id": 3}.
nlohmann::json commandRestricted(const nlohmann::json& dictionary, std::initializer_list<const char*> keys) {
    nlohmann::json data = nlohmann::json::object();
    for (const char* key : keys)
        if (auto it = dictionary.find(key); it != dictionary.end() && !it->is_null()) data[key] = *it;
    return data;
}

// Data that cannot be written becomes "{}", so those who take the text still get an object to
// parse.
std::string commandDataText(const nlohmann::json& data) { return Dic::toJson(data).value_or("{}"); }

// The page of a photo answer, -1 for a refusal. Earlier senders wrote that -1 as an
// unsigned number (2^64 - 1); read such a number back as the signed value it stood for.
std::int64_t photoAnswerPage(const nlohmann::json& data) {
    // This test must come before the general reader, which holds at the 64-bit limit and would
    // make 2^63 - 1 of 2^64 - 1 instead of -1. An ordinary unsigned page such as 5 casts to
    // itself, and a -1 written as a signed number takes the second way.
    const auto* v = pf::Json::find(data, "PageIdKey");
    if (v && v->is_number_unsigned()) return static_cast<std::int64_t>(v->get<std::uint64_t>());
    return Dic::getNSIntegerValueWithKey(data, "PageIdKey");
}

// The board page a clear or a page turn names: a whole number in the board's 32-bit
// range; none for anything past it, which is ignored rather than cut to 32 bits.
std::optional<std::int32_t> commandBoardPage(const nlohmann::json& data) {
    // Held at the 64-bit limits, so 2^64 - 1 is no -1 here.
    const std::int64_t id = Dic::getNSIntegerValueWithKey(data, "PageIdKey");
    // 2147483647 is the last page accepted; 2147483648 and -1 both give none, and the callers then
    // drop the whole command.
    if (id < 0 || id > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(id);
}

}  // namespace

std::shared_ptr<LessonCommandSession> LessonCommandSession::shareInstance() {
    static std::once_flag once;
    static std::shared_ptr<LessonCommandSession> shared;
    // One thread runs this body while others asking at the same moment wait, so the session is
    // attached once and the poster is set once.
    std::call_once(once, [] {
        shared = attach(DorezAzaZoridad::shareInstance());
        std::weak_ptr<LessonCommandSession> weak = shared;
        CourseChatHandler::shareCourseChatHandler()->setPoster(
            [weak](const std::shared_ptr<CourseChat>& chat, CourseChatHandler::Posted done) {
                // The poster holds the command side weakly. When that is gone, done hears false
                // straight away, so whoever posted the line is not left waiting for an answer.
                auto self = weak.lock();
                if (!self) {
                    if (done) done(false);
                    return;
                }
                self->sendMessageWithTypeAndContent(chat->msgtype(), chat->content(), std::move(done));
            });
    });
    return shared;
}

std::shared_ptr<LessonCommandSession> LessonCommandSession::attach(const std::shared_ptr<DorezAzaZoridad>& session,
                                                                   LessonMuteStore mutes) {
    // The shared_ptr has to exist before anything is hooked up: the weak pointers below and the
    // weak_from_this in recieveOperator need an owner, which an object still in its constructor
    // does not have.
    std::shared_ptr<LessonCommandSession> commands(new LessonCommandSession(session, std::move(mutes)));
    // The session keeps its command side; the command side only looks at the session.
    session->setMessageReceiver([commands](const std::string& text, const std::string& account) {
        commands->doDetailActionWithMessageAndAccount(text, account);
    });
    // Members' pictures pass the rule chat avatars and photos pass.
    std::weak_ptr<LessonCommandSession> weak = commands;
    session->setChannelJoinedHook([weak] {
        if (auto self = weak.lock()) self->channelJoinedAgain();
    });
    // The rule answers false once the command side is gone, so an address that cannot be checked
    // is refused.
    session->setImageAddressRule([weak](const std::string& address) {
        auto self = weak.lock();
        return self && self->isFetchableImageUrl(address);
    });
    return commands;
}

LessonCommandSession::LessonCommandSession(const std::shared_ptr<DorezAzaZoridad>& session, LessonMuteStore mutes)
    : session_(session), mutes_(std::move(mutes)), board_(DoodleMainManager::shareDoodleMainManager()) {
    // A run of its own: a member that starts again counts its sends from 0 anew.
    std::random_device random;
    // Two random 32-bit numbers written as eight hex digits each: 2a and ffffffff give 16
    // characters with the first padded to 0000002a. The 24 bytes leave room for them and the
    // terminator.
    char run[24];
    std::snprintf(run, sizeof run, "%08x%08x", random(), random());
    sendRun_ = run;
    // Functions the caller supplied stay; the empty ones are filled from MessageModuleData. The
    // rest of the class calls them without testing, and calling an empty std::function throws.
    if (!mutes_.isSelfMuted)
        mutes_.isSelfMuted = [](const std::string& courseId) {
            return MessageModuleData::myselfIsBlockWithCourseId(courseId);
        };
    if (!mutes_.storeAll) mutes_.storeAll = MessageModuleData::blockAllUserWithCourseIdIsBlock;
    if (!mutes_.storeUser)
        mutes_.storeUser = [](const std::string& courseId, const std::string& userId, bool mute) {
            if (mute)
                MessageModuleData::blockUserWithCourseIdUserId(courseId, userId);
            else
                MessageModuleData::unblockUserWithCourseIdUserId(courseId, userId);
        };
}

void LessonCommandSession::setBoard(std::shared_ptr<DoodleMainManager> board) {
    board_ = std::move(board);
    // The operator was created on the old board, so it is dropped here and the next call of
    // recieveOperator builds one on the new board.
    recieveOperator_.reset();
}

// Built at first use and kept until setBoard drops it. It cannot be built in the constructor,
// because weak_from_this has no owner to point at there.
std::shared_ptr<RecieveOperator> LessonCommandSession::recieveOperator() {
    if (!recieveOperator_) {
        recieveOperator_ = RecieveOperator::create(board_);
        recieveOperator_->setDelegate(weak_from_this());
        std::weak_ptr<DorezAzaZoridad> weak = session_;
        // Asks for the current user at each call instead of keeping an id, so a change of user is
        // seen without building the operator again. With no session or no user the identity is the
        // empty string.
        recieveOperator_->setUserIdentity([weak] {
            auto session = weak.lock();
            auto user = session ? session->currentUser() : nullptr;
            return user ? user->getUserId() : std::string();
        });
    }
    return recieveOperator_;
}

std::string LessonCommandSession::channelName() const {
    auto session = session_.lock();
    return session ? session->channelName() : std::string();
}

// Photo commands, chat avatars and the session's address rule all come through here, so they get
// the same answer. When imageHosts_ is set it is handed to the rule as the hosts to go by.
bool LessonCommandSession::isFetchableImageUrl(const std::string& address) const {
    return imageHosts_ ? MediaHostRule::isFetchableURL(address, *imageHosts_) : MediaHostRule::isFetchableURL(address);
}

// --- Sending ------------------------------------------------------------------------------

bool LessonCommandSession::isListener() const {
    // Both the role and the form of the user id must match, so an ordinary parent is no listener.
    // With no session or no user the answer is false.
    auto session = session_.lock();
    auto user = session ? session->currentUser() : nullptr;
    return user && user->role() == static_cast<std::uint64_t>(LessonSenderRules::kParent) &&
           LessonSenderRules::isClassCodeListener(LessonSenderRules::kParent, user->getUserId());
}

// Sends one command to one member. For a listener, and for data that cannot be written, fail runs
// before this call returns, so a caller must have its own state in order before calling. Otherwise
// both callbacks are handed to the session.
void LessonCommandSession::sendToAccount(const std::string& account, const std::string& name,
                                         const nlohmann::json& data, Done success, Done fail) {
    auto session = session_.lock();
    if (!session) return;
    if (isListener()) {
        if (fail) fail();
        return;
    }
    auto text = LessonCommandFrame::envelopeText(LessonCommandFrame::envelope(name, data));
    if (!text) {
        std::fprintf(stderr, "Got an error: %s\n", name.c_str());
        if (fail) fail();
        return;
    }
    session->sendPeerMessageToAccountSuccessFail(account, *text, std::move(success), std::move(fail));
}

// Keeps an envelope for playback only with a playback manager set and the board's class status at
// 1. Callers rely on this test and call it for each board command, so what is drawn in another
// status is sent but not recorded.
void LessonCommandSession::record(const nlohmann::json& envelope, std::int64_t pageId, std::int64_t kind) {
    if (playbackManager_ && board_->classStatus() == kCommandInClass)
        playbackManager_->recordDoodleWithDoodleDicPageIdCmdType(envelope, pageId, kind);
}

void LessonCommandSession::recordIM(const nlohmann::json& chat) {
    if (playbackManager_ && board_->classStatus() == kCommandInClass) playbackManager_->recordIMWithMessageDic(chat);
}

void LessonCommandSession::log(const std::string& keyword, const std::string& text,
                               const std::function<void(nlohmann::json&)>& fill) {
    if (auto session = session_.lock()) session->saveLogWithKeywordTextExtendDicBlock(keyword, text, fill);
}

// Cuts a stroke into pieces that each fit a frame and treats every piece as a stroke of its own:
// sent, recorded, then noted in the board state. Noting the whole stroke instead would make the
// catch-up differ from what the receivers were sent. A null stroke does nothing.
void LessonCommandSession::doDoodle(const std::shared_ptr<DoodleAction>& stroke) {
    if (!stroke) return;
    // Every board takes the same pieces: the sender's own recording included.
    for (const auto& piece : strokePiecesWithinFrame(stroke)) {
        const nlohmann::json data = piece->toDictionary();
        send("data_name_action", data);
        record(LessonCommandFrame::envelope("data_name_action", data), piece->pageId(), LessonRecorder::kStroke);
        // The board state counts pages in 32 bits, and the cast would turn page 2147483648 into a
        // negative one. A piece outside the range is still sent and recorded but is not kept for a
        // catch-up.
        if (piece->pageId() >= 0 && piece->pageId() <= std::numeric_limits<std::int32_t>::max())
            noteBoardChange(static_cast<std::int32_t>(piece->pageId()), piece, true);
    }
}

void LessonCommandSession::clean(std::int32_t pageId) {
    const nlohmann::json data = {{"PageIdKey", pageId}};
    send("data_name_clean", data);
    record(LessonCommandFrame::envelope("data_name_clean", data), pageId, LessonRecorder::kClean);
    // A null stroke tells noteBoardChange that the page was cleared, and true marks the change as
    // made on this side. A negative page is sent and recorded but has no place in the board state.
    if (pageId >= 0) noteBoardChange(pageId, nullptr, true);
}

// Writes the clear into the recording alone, without the class status test that record makes. The
// other members and the board state hear nothing of it.
void LessonCommandSession::cleanWithoutSend(std::int32_t pageId) {
    if (!playbackManager_) return;
    playbackManager_->recordCleanCommandOnExistDoodleFileWithDataDicPageId(
        LessonCommandFrame::envelope("data_name_clean", {{"PageIdKey", pageId}}), pageId);
}

void LessonCommandSession::stopRecord() {
    if (playbackManager_) playbackManager_->stopRecord();
}

// The command names no page, so a receiver applies the fraction to the page it shows itself. The
// page given here serves the recording, the board state and the catch-ups being built, which must
// end with the latest scroll.
void LessonCommandSession::scrollContentOffsetPageId(float fraction, std::int32_t pageId) {
    const nlohmann::json data = {{"OffSetYKey", fraction}};
    send("data_name_scroll", data);
    record(LessonCommandFrame::envelope("data_name_scroll", data), pageId, LessonRecorder::kScroll);
    if (pageId >= 0) {
        boardState_.setScroll(pageId, fraction);
        forEachBoardBuild([&](LessonBoardState::PieceBuilder& build) { build.setScroll(pageId, fraction); });
    }
}

void LessonCommandSession::sendImageWithUrlPage(const std::string& url, std::int32_t pageId) {
    const nlohmann::json data = {{"ImageUriKey", url}, {"PageIdKey", pageId}};
    send("send_conf_image_url", data);
    record(LessonCommandFrame::envelope("send_conf_image_url", data), pageId, LessonRecorder::kPhoto);
}

// The list alternates page index and address, as in "0,a,1,b" for two pages, which is the form
// urlsAreFetchable walks on the receiving side. It goes to one account and is not recorded.
void LessonCommandSession::sendImageWithUrlsPageUserUri(const std::string& list, std::int32_t pageId,
                                                        const std::string& account) {
    sendToAccount(account, "send_conf_page_image_urls",
                  {{"PageIdKey", pageId}, {"ImageUriKey", list}, {"UserUriKey", account}, {"ImageNameKey", "wee"}});
}

void LessonCommandSession::selectPage(std::int32_t pageId) {
    const nlohmann::json data = {{"PageIdKey", pageId}};
    send("data_name_select", data);
    record(LessonCommandFrame::envelope("data_name_select", data), pageId, LessonRecorder::kSelect);
    // Marks that the page was turned after the catch-up was asked for, so the page which that
    // catch-up carries can be told to be the older one.
    if (catchUpAsked_ || assembly_.started()) turnedSinceCatchUp_ = true;
    // A catch-up still being built carries the page shown in its first piece, so it has to learn
    // of the turn as well.
    forEachBoardBuild([&](LessonBoardState::PieceBuilder& build) { build.setPageShown(pageId); });
}

// Puts the page turn into the recording without telling the other members or the catch-ups being
// built.
void LessonCommandSession::selectPageNoSendCmd(std::int32_t pageId) {
    record(LessonCommandFrame::envelope("data_name_select", {{"PageIdKey", pageId}}), pageId, LessonRecorder::kSelect);
}

// The state goes as text here, "7" for 7, but as a number in sendStateAndUserUri. The receiving
// branches read both with getIntValueWithKey.
void LessonCommandSession::sendState(std::int32_t order) {
    send("data_name_coursestate", {{"StateKey", std::to_string(order)}});
}

// Sends a state together with an account. Order 7 is special: it asks for the board, so the
// catch-up's fields are made ready before the request leaves and the watch on the answer starts
// after it. Other orders touch none of those fields.
void LessonCommandSession::sendStateAndUserUri(std::int32_t order, const std::optional<std::string>& account) {
    // A page request: the teacher answers with its board; what changes here from now on
    // is not in it.
    if (order == 7) {
        // There are three cases. With an answer coming in, it and the pending changes are dropped.
        // With no request open, changes left from before are dropped. With a request open but no
        // piece received yet, the pending changes stay, because the answer to that first request
        // may still come and does not hold them.
        if (assembly_.started()) {
            // Asked again while an answer was coming in (the line was cut in it): the new
            // answer holds all that came here so far; the rest of the old one is stale.
            assembly_.clear();
            catchUpPending_.clear();
        } else if (!catchUpAsked_) {
            catchUpPending_.clear();
        }
        // These marks are set before the send below, so that an answer cannot meet those of an
        // earlier request.
        catchUpAsked_ = true;
        turnedSinceCatchUp_ = false;
        catchUpAccount_ = account.value_or("");
        // The count of repeats starts over for a fresh request. A repeat runs with askingAgain_
        // set and must leave the count alone, or it would be back at 0 each time.
        if (!askingAgain_) catchUpAskedAgain_ = 0;
    }
    send("data_name_coursestate_uri", {{"StateKey", order}, {"ImageUriKey", account.value_or("")}});
    if (order == 7) watchCatchUp();
}

void LessonCommandSession::delegateSendImageToTeacherWithImageUrl(const std::string& url) {
    auto session = session_.lock();
    if (!session) return;
    // The teacher comes first and the assistant is asked when no teacher is in. With neither of
    // them in, or with an empty name, nothing is sent.
    std::optional<std::string> to;
    if (session->isTeacherIn())
        to = session->teacherName();
    else if (session->isAssitantIn())
        to = session->assistantName();
    if (!to || to->empty()) return;
    sendToAccount(*to, "send_conf_image_url_stu", {{"ImageNameKey", "filename"}, {"ImageUriKey", url}});
}

// The result goes as text, "9" for accepted and "10" for refused. The receiving branch reads it as
// a number and takes everything but 9 as a refusal.
void LessonCommandSession::delegateTeacherConfirmRecieveImageOrNotWithRecieveImageUrlPageIdAndAccount(
    bool accepted, const std::string& url, std::int64_t pageId, const std::string& account) {
    // A refusal names page -1.
    send("send_conf_image_url_confirm",
         {{"result", accepted ? "9" : "10"}, {"ImageUriKey", url}, {"PageIdKey", pageId}, {"AccountKey", account}});
}

bool LessonCommandSession::publishExamWithUserUriPublishExamModel(const std::optional<std::string>& account,
                                                                  const std::shared_ptr<PublishExamModel>& exam) {
    if (!exam) return false;
    // The exam is saved before it is sent. When the save fails, the failure is logged, nothing
    // goes out and the caller hears false, so the students do not get an exam that the teacher's
    // store lacks.
    if (!ExamModuleData::sharedExamModuleData()->teacherSaveExam(exam)) {
        log("saveExam", "老师保存测验题目失败",
            [&](nlohmann::json& extra) { extra["examOrder"] = exam->examOrder(); });
        return false;
    }
    sendExamWithUserUriPublishExamModel(account, exam);
    return true;
}

// Sends without saving, unlike publishExamWithUserUriPublishExamModel. True means that the exam
// was handed on for sending, not that it has arrived.
bool LessonCommandSession::republishExamWithUserUriPublishExamModel(const std::optional<std::string>& account,
                                                                    const std::shared_ptr<PublishExamModel>& exam) {
    if (!exam) return false;
    sendExamWithUserUriPublishExamModel(account, exam);
    return true;
}

void LessonCommandSession::sendExamWithUserUriPublishExamModel(const std::optional<std::string>&,
                                                               const std::shared_ptr<PublishExamModel>& exam) {
    send("send_exam", commandRestricted(exam->toDictionary(), {"id", "pageId", "type", "itemCount", "answer", "userUri"}));
}

bool LessonCommandSession::sendMyExamAnswerToTeacherWithReplyExamModel(const std::shared_ptr<ReplyExamModel>& reply) {
    if (!reply) return false;
    // The answer is stored first and sent only if that worked, so what the teacher receives from
    // here is also in the student's own store.
    if (!ExamModuleData::sharedExamModuleData()->insertReplyExam(reply)) {
        log("saveExam", "学生保存答案失败", [&](nlohmann::json& extra) { extra["examOrder"] = reply->examOrder(); });
        return false;
    }
    sendAnswerToTeacherWithModel(reply);
    return true;
}

bool LessonCommandSession::sendAnswerToTeacherWithModel(const std::shared_ptr<ReplyExamModel>& reply) {
    if (!reply) return false;
    // An answer goes out only when its exam is found in the local store under the same course and
    // order. A reply without a course id is looked up with an empty one.
    if (!ExamModuleData::sharedExamModuleData()->getPublishExamWithCourseIdExamOrder(reply->courseId().value_or(""),
                                                                                    reply->examOrder())) {
        std::fprintf(stderr, "%s[行号:%d] 没有找到老师的uri\n", __func__, __LINE__);
        return false;
    }
    send("answer_exam",
         commandRestricted(reply->toDictionary(), {"id", "pageId", "type", "consumeTime", "userId", "answer"}));
    return true;
}

bool LessonCommandSession::requireStudentResendAnswerWithExamOrder(std::uint64_t examOrder) {
    // An order of 0 stands for no exam and is refused, as it is in
    // exitExamWithCourseIdExamOrderOnlineUsersPageId.
    if (examOrder == 0) return false;
    send("require_exam_result", {{"id", examOrder}});
    return true;
}

bool LessonCommandSession::publishExamResultWithExamResult(const std::shared_ptr<ExamResultModel>& result) {
    if (!result) return false;
    // A model holding just the course, the order and the new status is enough to mark the stored
    // exam as having its result sent. The questions are not read or passed again.
    auto state = PublishExamModel::create();
    state->setCourseId(result->courseId());
    state->setExamOrder(result->examOrder());
    state->setExamStatus(ExamModuleData::kExamResultSent);
    ExamModuleData::sharedExamModuleData()->updateExamStatus(state);
    // The true at the end asks for the compressed form, because listUsers makes this one of the
    // longer commands.
    send("report_exam",
         commandRestricted(result->toDictionary(), {"id", "pageId", "type", "answerDetails", "attendCount", "total",
                                                    "answer", "listUsers"}),
         true);
    return true;
}

bool LessonCommandSession::exitExamWithCourseIdExamOrderOnlineUsersPageId(
    const std::string& courseId, std::uint64_t examOrder, const ExamModuleData::OnlineUsers& onlineUsers,
    std::uint64_t pageId) {
    if (courseId.empty() || examOrder == 0) return false;
    send("complete_exam", {{"pageId", pageId}, {"id", examOrder}});
    ExamModuleData::sharedExamModuleData()->exitExamWithCourseIdExamOrderOnlineUsers(courseId, examOrder, onlineUsers);
    return true;
}

void LessonCommandSession::sendAssitantVisableStatusAndIsFirstJoinSuccessFail(std::int64_t status,
                                                                              std::int64_t model, Done success,
                                                                              Done fail,
                                                                              const std::optional<std::string>& account) {
    const nlohmann::json data = {{"status", status}, {"model", model}};
    // With an account the status goes to that member alone, otherwise it goes out through send
    // uncompressed. The callbacks are moved into just one of the two calls.
    if (account)
        sendToAccount(*account, "send_assistant_visible", data, std::move(success), std::move(fail));
    else
        send("send_assistant_visible", data, false, std::move(success), std::move(fail));
}

void LessonCommandSession::sendMicroPhoneStutusIsOnAndUserTypeSuccessFail(bool on, std::uint64_t role, Done success,
                                                                          Done fail,
                                                                          const std::optional<std::string>& account) {
    // The roleType written here counts only in a replay. For a live command the receiver takes the
    // role from the sender's account.
    const nlohmann::json data = {{"status", on ? 1 : 0}, {"roleType", role}};
    if (account)
        sendToAccount(*account, "send_microphone_status", data, std::move(success), std::move(fail));
    else
        send("send_microphone_status", data, false, std::move(success), std::move(fail));
}

// --- Chat and mutes -------------------------------------------------------------------------

std::shared_ptr<CourseChat> LessonCommandSession::chatOfSessionUser(std::int64_t type,
                                                                    const std::string& content) const {
    auto session = session_.lock();
    return CourseChatHandler::chatFromUserTypeContent(session ? session->currentUser() : nullptr, type, content);
}

// Builds the line from the filtered text, sends it unless the user is muted, and returns it so the
// caller can show it. The dictionary for the recording is taken before sendChat touches the line,
// and the recording does not depend on the mute.
std::shared_ptr<CourseChat> LessonCommandSession::sendMessageWithContent(const std::string& text) {
    auto chat = chatOfSessionUser(CourseChat::kTypeText, CourseChatHandler::filteredText(text));
    const nlohmann::json data = chat->toDictionary();
    if (!mutes_.isSelfMuted(channelName())) sendChat(chat);
    recordIM(data);
    return chat;
}

void LessonCommandSession::resendMessage(const std::shared_ptr<CourseChat>& chat) {
    // A line that is pending or sent is turned away. Since sendChat sets Pending at once, a second
    // tap on the same failed line does not send it twice.
    if (!chat || chat->sendState() != CourseChat::SendState::Failed || chat->msgtype() != CourseChat::kTypeText)
        return;
    // A line muted since stays failed.
    if (mutes_.isSelfMuted(channelName())) return;
    // The line is not recorded again, as sendMessageWithContent did that when it was written.
    sendChat(chat);
}

void LessonCommandSession::sendChat(const std::shared_ptr<CourseChat>& chat) {
    // Pending is set before the send: an answer that came during the call would otherwise be
    // overwritten and the line would look unsent for good.
    chat->setSendState(CourseChat::SendState::Pending);
    std::weak_ptr<CourseChat> line = chat;
    // The line is held weakly, so when nobody keeps it any more the outcome is dropped without a
    // notification. Otherwise the state is set first and then posted, so that observers read the
    // new one.
    send("chat", chat->toDictionary(), false, nullptr, nullptr, [line](bool sent) {
        auto chat = line.lock();
        if (!chat) return;
        chat->setSendState(sent ? CourseChat::SendState::Sent : CourseChat::SendState::Failed);
        pf::NotificationCenter::defaultCenter().postNotificationName(kChatSendStateNotification, chat);
    });
}

// Sends a line of a given type and reports the outcome through done, without recording it or
// changing its send state. A muted user or a vanished session is answered with false before
// anything goes out.
void LessonCommandSession::sendMessageWithTypeAndContent(std::int64_t type, const std::string& text,
                                                         std::function<void(bool)> done) {
    auto chat = chatOfSessionUser(type, CourseChatHandler::filteredText(text));
    if (mutes_.isSelfMuted(channelName()) || session_.expired()) {
        if (done) done(false);
        return;
    }
    // Both callbacks share one holder, and the first answer empties it. If success comes and fail
    // follows, done runs once with true and the second answer finds nothing. The exchange empties
    // the holder before the call, so done may itself start another send.
    auto once = std::make_shared<std::function<void(bool)>>(std::move(done));
    auto answer = [once](bool accepted) {
        if (auto done = std::exchange(*once, nullptr)) done(accepted);
    };
    send("chat", chat->toDictionary(), false, [answer] { answer(true); }, [answer] { answer(false); });
}

// The list travels as the content text of a chat line, so the receiver finds JSON inside JSON. The
// line's type tells a mute from an unmute.
void LessonCommandSession::sendMute(std::int64_t type, const BlockUserModelList& list, bool compressed) {
    send("send_mute", chatOfSessionUser(type, list.toJSONString())->toDictionary(), compressed);
}

void LessonCommandSession::blockAllUserWithCourseIdIsBlock(const std::string& courseId, bool isBlock) {
    mutes_.storeAll(courseId, isBlock);
    auto list = BlockUserModelList::create();
    // A list marked as all needs no rows; the type alone then says whether everybody is muted or
    // let speak again.
    list->setIsAll(true);
    sendMute(isBlock ? CourseChat::kTypeMute : CourseChat::kTypeUnmute, *list, false);
}

void LessonCommandSession::blockUserWithCourseIdUserId(const std::string& courseId, const std::string& userId) {
    // The mute is stored here before it is sent, so this side holds it whatever becomes of the
    // message.
    mutes_.storeUser(courseId, userId, true);
    auto row = BlockUserModel::create();
    row->setUserId(userId);
    row->setCourseId(courseId);
    auto list = BlockUserModelList::create();
    list->setUsers({row});
    sendMute(CourseChat::kTypeMute, *list, true);
}

void LessonCommandSession::unblockUserWithCourseIdUserId(const std::string& courseId, const std::string& userId) {
    // The false here and the kTypeUnmute below must stay in step, or the local store and the other
    // members would hold opposite states.
    mutes_.storeUser(courseId, userId, false);
    auto row = BlockUserModel::create();
    row->setUserId(userId);
    row->setCourseId(courseId);
    auto list = BlockUserModelList::create();
    list->setUsers({row});
    sendMute(CourseChat::kTypeUnmute, *list, true);
}

// --- Receiving ----------------------------------------------------------------------------

void LessonCommandSession::doDetailActionWithMessageAndAccount(const std::string& text, const std::string& account) {
    // First step for live text. A damaged frame leaves decoded empty, while readable text that is
    // no JSON object leaves only dic empty; both end here with a log entry, and only the second
    // has some text to show in it.
    auto decoded = LessonCommandFrame::decode(text);
    auto dic = decoded ? LessonCommandFrame::parseEnvelope(*decoded) : std::nullopt;
    if (!dic) {
        std::fprintf(stderr, "%s[行号:%d] 转换失败\n", __func__, __LINE__);
        const std::string shown = decoded ? commandLoggedText(*decoded) : std::string();
        log("receiveMsg", "接收到消息后反序列化失败", [&shown](nlohmann::json& extra) { extra["message"] = shown; });
        return;
    }
    // The repeat check comes before the erasing below, which takes the send id out of the
    // envelope. A command that got past this point twice would draw and record its stroke twice.
    if (isRepeatedSend(*dic, account)) {
        log("receiveMsg", "重复的消息, 已忽略", [&](nlohmann::json& extra) { extra["account"] = account; });
        return;
    }
    // The send id is the wire's alone: recordings keep the envelope as it was.
    dic->erase("SendRunKey");
    // Erasing a key that is absent does nothing, so an envelope without a send id passes through
    // unchanged.
    dic->erase("SendSeqKey");
    doDetailActionWithMessageDicAndAccount(*dic, account);
}

// The session's own account counts as a member without a look at the list. An empty account is
// refused before it can match anything.
bool LessonCommandSession::isMember(const std::string& account) const {
    auto session = session_.lock();
    if (!session || account.empty()) return false;
    if (account == session->name()) return true;
    for (const auto& member : session->userLists())
        if (member == account) return true;
    return false;
}

// Says whether a command's picture addresses pass the rule. Commands that carry none pass
// untested, and one bad address in a list refuses the whole command.
bool LessonCommandSession::urlsAreFetchable(const std::string& name, const nlohmann::json& data) const {
    if (name == "send_conf_image_url" || name == "send_conf_image_url_stu" || name == "send_conf_image_url_confirm")
        return isFetchableImageUrl(Dic::getNSStringValueWithKey(data, "ImageUriKey"));
    if (name != "send_conf_page_image_urls") return true;
    // "index,url" per page, the pages joined by commas.
    const std::string list = Dic::getNSStringValueWithKey(data, "ImageUriKey");
    // Fields are counted from 0, so the odd ones are addresses: "0,a,1,b" has a tested as field 1
    // and b as field 3. After a final comma start equals the size, which substr allows, so in "0,"
    // the empty address is tested too. An empty list has nothing to test.
    std::size_t start = 0, field = 0;
    while (start <= list.size() && !list.empty()) {
        auto cut = list.find(',', start);
        const std::string token = list.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
        if (field % 2 == 1 && !isFetchableImageUrl(token)) return false;
        ++field;
        if (cut == std::string::npos) break;
        start = cut + 1;
    }
    return true;
}

void LessonCommandSession::recieveMessageWithContentAndAccount(const nlohmann::json& data,
                                                               const std::optional<std::string>& account) {
    auto chat = CourseChat::initWithDictionary(data);
    if (!chat) return;
    if (account) {
        // The sender is the relay's, whatever the line claims.
        const std::string identity = LessonSenderRules::identityOfAccount(*account);
        // The user id is the identity up to its first underscore: "12_3" gives "12". Without an
        // underscore find returns npos and the whole identity is kept.
        chat->setUserid(identity.substr(0, identity.find('_')));
        chat->setRole(static_cast<std::int32_t>(DorezAzaZoridad::getRoleWithAccount(*account)));
        chat->setUseruri(*account);
        // A bad avatar address costs the line its picture but not its text.
        if (chat->imageurl() && !isFetchableImageUrl(*chat->imageurl())) chat->setImageurl(std::nullopt);
    }
    if (auto d = delegate()) d->msgRecieveChatMessage(chat);
    // Recorded after the sender's fields are corrected, so a replay, which has no account to
    // correct them by, shows the right sender.
    recordIM(chat->toDictionary());
}

// Carries out one command, live or replayed. A live one comes with the relay's account and must
// pass the checks first; a replayed one has no account, and the branches use that to keep it away
// from the board state and the catch-up.
void LessonCommandSession::doDetailActionWithMessageDicAndAccount(const nlohmann::json& dic,
                                                                  const std::optional<std::string>& account) {
    const std::string name = Dic::getNSStringValueWithKey(dic, "ActionTypeKey");
    const nlohmann::json* found = pf::Json::find(dic, "data");
    // Missing data, or data that is no object, becomes an empty object, so the branches below can
    // look up keys without testing the type.
    const nlohmann::json data = found && found->is_object() ? *found : nlohmann::json::object();

    if (account) {
        const std::string identity = LessonSenderRules::identityOfAccount(*account);
        // The sender must be in the lesson, then its role must allow this command with this data,
        // then the addresses must pass. The role is worked out from the account and
        // lessonTeacherId_, not from anything the message claims about its sender.
        const bool allowed = isMember(*account) &&
                             LessonSenderRules::acceptsCommandDataFromRoleIdentity(
                                 name, data,
                                 LessonSenderRules::roleInLesson(DorezAzaZoridad::getRoleWithAccount(*account),
                                                                 identity, lessonTeacherId_),
                                 identity) &&
                             urlsAreFetchable(name, data);
        if (!allowed) {
            log("receiveMsg", "丢弃了无权发送的消息", [&](nlohmann::json& extra) {
                // Both texts come from outside, so they are shortened and checked for UTF-8 before
                // they go into the log.
                extra["actionType"] = commandLoggedText(name);
                extra["account"] = commandLoggedText(*account);
            });
            return;
        }
    }

    auto receiver = recieveOperator();
    if (name == "data_name_clean") {
        const auto page = commandBoardPage(data);
        // A clear without a usable page is dropped before the board is touched, so the board shown
        // and the recording stay in step.
        if (!page) return;
        receiver->procClean();
        record(dic, *page, LessonRecorder::kClean);
        // A received clear clears the page shown here; while a catch-up comes in, the page
        // it names (the teacher's, which this member may not show yet).
        const std::int32_t cleared = assembly_.started() ? *page : board_->pageId();
        if (account && cleared >= 0) noteBoardChange(cleared, nullptr, false);
    } else if (name == "data_name_select") {
        const auto found = commandBoardPage(data);
        if (!found) return;
        const std::int32_t page = *found;
        receiver->procSelect(page);
        record(dic, page, LessonRecorder::kSelect);
        // A turn received before the first piece is already in the catch-up, which shows the board
        // as it stood when its build was done. That is why a request alone does not count here,
        // while it does for a turn made on this side in selectPage.
        if (account && assembly_.started()) turnedSinceCatchUp_ = true;
        if (account) forEachBoardBuild([&](LessonBoardState::PieceBuilder& build) { build.setPageShown(page); });
        log("receiveMsg", "接收到翻页消息", [&](nlohmann::json& extra) {
            extra["account"] = account.value_or("");
            extra["pageId"] = page;
        });
    } else if (name == "data_name_scroll") {
        const float fraction = Dic::getFloatValueWithKey(data, "OffSetYKey");
        receiver->proScroll(fraction);
        // The command names no page, so the scroll is kept under the page shown here; with a
        // negative page there is nothing to keep it under.
        if (account && board_->pageId() >= 0) {
            boardState_.setScroll(board_->pageId(), fraction);
            const std::int32_t page = board_->pageId();
            forEachBoardBuild([&](LessonBoardState::PieceBuilder& build) { build.setScroll(page, fraction); });
        }
    } else if (name == "data_name_coursestate") {
        receiver->procState(Dic::getIntValueWithKey(data, "StateKey"));
    } else if (name == "data_name_coursestate_uri") {
        // The account named is the sender's own (a page request is answered to it with the
        // whole board): the relay's, whatever the body names.
        std::string named = Dic::getNSStringValueWithKey(data, "ImageUriKey");
        // An empty name stays empty, so a state sent without an account is not turned into one
        // that has it.
        if (account && !named.empty()) named = *account;
        receiver->procStateAndUserUri(Dic::getIntValueWithKey(data, "StateKey"), named);
    } else if (name == "send_conf_image_url") {
        receiver->receiveImageUrlAndPageId(Dic::getNSStringValueWithKey(data, "ImageUriKey"),
                                           Dic::getIntValueWithKey(data, "PageIdKey"));
    } else if (name == "send_conf_page_image_urls") {
        const std::string to = Dic::getNSStringValueWithKey(data, "UserUriKey");
        // The list is handed over before the page is selected, because that page may be one the
        // list brings. Both calls get the account the command is meant for.
        receiver->procImageUrlsForUserUri(Dic::getNSStringValueWithKey(data, "ImageUriKey"), to);
        receiver->procSelectForUserUri(Dic::getIntValueWithKey(data, "PageIdKey"), to);
    } else if (name == "send_exam") {
        receiver->receiveTeacherExam(commandDataText(data));
    } else if (name == "answer_exam") {
        // A live answer is passed on with the identity of the account that sent it, so the
        // operator need not rely on the userId in the data. A replay has none to give.
        receiver->receiveStudentAnswer(commandDataText(data), account ? std::optional<std::string>(
                                                                            LessonSenderRules::identityOfAccount(*account))
                                                                      : std::nullopt);
    } else if (name == "report_exam") {
        receiver->receiveExamResult(commandDataText(data));
    } else if (name == "complete_exam") {
        receiver->receiveExitExamCmd(commandDataText(data));
    } else if (name == "require_exam_result") {
        receiver->receiveResendReplyExamCmd(commandDataText(data));
    } else if (name == "data_name_action") {
        // Data that makes no stroke is dropped here: nothing is drawn, recorded or noted.
        if (auto stroke = DoodleAction::initWithDictionary(data)) {
            receiver->proDoodleAction(stroke);
            record(dic, stroke->pageId(), LessonRecorder::kStroke);
            if (account && stroke->pageId() >= 0 && stroke->pageId() <= std::numeric_limits<std::int32_t>::max()) {
                // Another member's stroke reaches the teacher by another way than this one,
                // so it may cross the answer: kept and matched against it as an own one.
                const bool fromTeacher =
                    LessonSenderRules::roleInLesson(DorezAzaZoridad::getRoleWithAccount(*account),
                                                    LessonSenderRules::identityOfAccount(*account),
                                                    lessonTeacherId_) == LessonSenderRules::kTeacher;
                // The last argument is false for the teacher's strokes, which come the same way as
                // its catch-up, and true for those of other members, which may cross it.
                noteBoardChange(static_cast<std::int32_t>(stroke->pageId()), stroke, !fromTeacher);
            }
        }
    } else if (name == LessonBoardState::kCommand) {
        // Live only: a replay has its own board.
        if (account) takeBoardPiece(data);
    } else if (name == "chat") {
        recieveMessageWithContentAndAccount(data, account);
    } else if (name == "send_mute") {
        // The mute is not stored here; the delegate gets the whole chat line as text, with the
        // list inside its content.
        if (auto d = delegate()) d->msgRecieveBlockMessage(commandDataText(data));
    } else if (name == "send_conf_image_url_stu") {
        receiver->proRecieveImageFromStudentWithImageUrlAndAccount(Dic::getNSStringValueWithKey(data, "ImageUriKey"),
                                                                   account.value_or(""));
    } else if (name == "send_conf_image_url_confirm") {
        receiver->proRecieveTeacherConfirmRecieveImageOrNotWithRecievedImageUrlPageIdAndAccount(
            Dic::getIntValueWithKey(data, "result") == 9, Dic::getNSStringValueWithKey(data, "ImageUriKey"),
            photoAnswerPage(data), Dic::getNSStringValueWithKey(data, "AccountKey"));
    } else if (name == "send_assistant_visible") {
        if (auto d = delegate())
            d->msgRecieveAssitantVisableStatusAndIsFirstJoin(Dic::getNSUIntWithKey(data, "status"),
                                                             Dic::getNSUIntWithKey(data, "model"));
    } else if (name == "send_microphone_status") {
        // A live sender's role is its account's.
        const std::uint64_t role = account ? static_cast<std::uint64_t>(DorezAzaZoridad::getRoleWithAccount(*account))
                                           : Dic::getNSUIntWithKey(data, "roleType");
        if (auto d = delegate()) d->msgRecieveMicroPhoneStatusIsOnAndUserType(Dic::getBoolValueWithKey(data, "status"), role);
    } else {
        // A name that matches no branch changes nothing and is only logged, with its data
        // shortened like other foreign text.
        log("receiveMsg", "收到未定义类型的消息", [&](nlohmann::json& extra) {
            extra["actionType"] = commandLoggedText(name);
            extra["dic"] = commandLoggedText(commandDataText(data));
        });
    }
}

}  // namespace kvr
