#pragma once
// The lesson commands of the signalling session: one operation per command that builds
// its envelope, applies its local side (mutes, recording) and sends it; and the receive
// path that decodes each received frame, checks its sender and dispatches it to the
// board's receive side or the classroom.
//
// Sender checks: a live command is applied only when its relay-stamped sender is in the
// lesson channel (or is this account), and only when the sender's role, read from the
// account text, may send it. Commands without a sender (replayed records) are trusted.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "BaseDatas/Module/ExamModuleData.h"
#include "DataTransfer/LessonBoardState.h"
#include "DataTransfer/LessonCommandFrame.h"
#include "DataTransfer/RecieveOperator.h"
#include "DataTransfer/SDKInterface.h"

namespace kvr {

class BlockUserModelList;
class CourseChat;
class DoodleMainManager;
class DorezAzaZoridad;
class ExamResultModel;
class LessonCommandDelegate;
class LessonRecorder;
class PublishExamModel;
class RecieveOperator;
class ReplyExamModel;

// Where the mute state of the lesson lives; each slot left empty takes the user's
// database (MessageModuleData).
struct LessonMuteStore {
    std::function<bool(const std::string& courseId)> isSelfMuted;
    std::function<void(const std::string& courseId, bool mute)> storeAll;
    std::function<void(const std::string& courseId, const std::string& userId, bool mute)> storeUser;
};

class LessonCommandSession : public SDKInterface,
                             public RecieveOperatorDelegate,
                             public std::enable_shared_from_this<LessonCommandSession> {
public:
    using Done = std::function<void()>;

    // The command side of the shared session.
    static std::shared_ptr<LessonCommandSession> shareInstance();
    // Takes over the session's receive hook; lives as long as the session keeps it.
    static std::shared_ptr<LessonCommandSession> attach(const std::shared_ptr<DorezAzaZoridad>& session,
                                                        LessonMuteStore mutes = {});

    // Board state (the application's unless set) and its receive side.
    std::shared_ptr<DoodleMainManager> board() const { return board_; }
    void setBoard(std::shared_ptr<DoodleMainManager> board);
    std::shared_ptr<RecieveOperator> recieveOperator();
    std::shared_ptr<LessonCommandDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<LessonCommandDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<LessonRecorder> playbackManager() const { return playbackManager_; }
    void setPlaybackManager(std::shared_ptr<LessonRecorder> recorder) { playbackManager_ = std::move(recorder); }
    // Hosts whose photo and avatar addresses may be fetched, in place of the media host
    // rule's own list (see MediaHostRule).
    void setImageHosts(std::vector<std::string> hosts) { imageHosts_ = std::move(hosts); }
    bool isFetchableImageUrl(const std::string& url) const;
    // The user id of the lesson's own teacher (the lesson's detail names it): only that
    // account's commands count as a teacher's. Until it is set, the role of the account
    // text decides alone.
    void setLessonTeacherId(const std::string& uid) { lessonTeacherId_ = uid; }

    // The board as this member holds it, kept from the commands sent and received.
    const LessonBoardState& boardState() const { return boardState_; }
    // A classroom entered anew starts from cleared pages, with nothing waiting to be sent.
    void resetLessonState();
    // A classroom of `lesson` is entered. Coming back to the lesson it left, the member's
    // own commands still waiting there (lines, strokes) are kept and go once the channel is
    // joined; entering another lesson, they are dropped, their senders told, so a line of
    // one lesson is never sent into another. Then as resetLessonState.
    void enterLesson(const std::string& lesson);
    // An own chat line, kept with its lesson until it is sent, so that the member who comes
    // back to that lesson sees it (pending, or failed with its tap that sends it again).
    void keepOwnLine(const std::shared_ptr<CourseChat>& chat);
    // The own lines of `lesson` not sent yet, oldest first: none for another lesson.
    std::vector<std::shared_ptr<CourseChat>> ownLinesLeftIn(const std::string& lesson);
    static constexpr std::size_t kMaxOwnLinesKept = 64;
    // The answer to a member's page request (order 7): the whole board, the page shown and
    // the photo pages, in pieces to that account, each sent once the one before it is taken
    // (two at a time), so that live commands go on between them.
    void sendBoardPagesToAccount(const std::string& account, const std::string& photos, std::int32_t pageShown);
    static constexpr std::size_t kBoardPiecesInFlight = 2;
    // The pieces are built a slice of at most this long per turn of the main queue, so a
    // large board never holds the teacher's frames; what changes meanwhile goes in with them.
    static constexpr double kBoardBuildSliceSeconds = 0.008;
    void setBoardBuildSliceSeconds(double seconds) { boardBuildSliceSeconds_ = seconds; }
    // Board commands, class orders and typed chat lines sent while the connection is away
    // wait here, in the order they were sent, and go once the channel is joined again.
    std::size_t waitingCommands() const { return outbox_.size(); }
    static constexpr std::size_t kMaxWaitingCommands = 4096;
    // Live board commands kept while a catch-up comes in, at most.
    static constexpr std::size_t kMaxCatchUpPending = 20000;
    // A catch-up asked for that hears nothing for this long (a piece lost while the member
    // stays connected, or no answer at all) is asked for again, at most this many times.
    static constexpr double kCatchUpQuietSeconds = 5;
    static constexpr int kCatchUpAsksAgain = 3;
    void setCatchUpQuietSeconds(double seconds) { catchUpQuietSeconds_ = seconds; }

    // Board, class state and photos. A stroke too large for one frame goes as pieces
    // (strokePiecesWithinFrame), each sent and recorded.
    void doDoodle(const std::shared_ptr<DoodleAction>& stroke) override;
    static std::vector<std::shared_ptr<DoodleAction>> strokePiecesWithinFrame(
        const std::shared_ptr<DoodleAction>& stroke, std::size_t limit = LessonCommandFrame::kMaxFrameBytes);
    void clean(std::int32_t pageId) override;
    void cleanWithoutSend(std::int32_t pageId) override;
    void scrollContentOffsetPageId(float fraction, std::int32_t pageId) override;
    void sendImageWithUrlPage(const std::string& url, std::int32_t pageId) override;
    void sendImageWithUrlsPageUserUri(const std::string& list, std::int32_t pageId,
                                      const std::string& account) override;
    void selectPage(std::int32_t pageId) override;
    void selectPageNoSendCmd(std::int32_t pageId) override;
    void sendState(std::int32_t order) override;
    void sendStateAndUserUri(std::int32_t order, const std::optional<std::string>& account) override;
    void delegateSendImageToTeacherWithImageUrl(const std::string& url) override;
    void delegateTeacherConfirmRecieveImageOrNotWithRecieveImageUrlPageIdAndAccount(
        bool accepted, const std::string& url, std::int64_t pageId, const std::string& account) override;
    // The lent recorder stops; without one nothing happens.
    void stopRecord() override;

    // Quizzes. Each answers false for a missing model or a quiz number of 0.
    // Numbers and stores the quiz, then sends it; nothing is sent when it cannot be stored.
    bool publishExamWithPublishExamModel(const std::shared_ptr<PublishExamModel>& exam) {
        return publishExamWithUserUriPublishExamModel(std::nullopt, exam);
    }
    bool publishExamWithUserUriPublishExamModel(const std::optional<std::string>& account,
                                                const std::shared_ptr<PublishExamModel>& exam);
    // Sends again without storing.
    bool republishExamWithUserUriPublishExamModel(const std::optional<std::string>& account,
                                                  const std::shared_ptr<PublishExamModel>& exam);
    void sendExamWithUserUriPublishExamModel(const std::optional<std::string>& account,
                                             const std::shared_ptr<PublishExamModel>& exam);
    // Stores the answer, then sends it.
    bool sendMyExamAnswerToTeacherWithReplyExamModel(const std::shared_ptr<ReplyExamModel>& reply);
    // Sends a stored answer; nothing when its quiz is not known here.
    bool sendAnswerToTeacherWithModel(const std::shared_ptr<ReplyExamModel>& reply) override;
    bool requireStudentResendAnswerWithExamOrder(std::uint64_t examOrder);
    // Marks the quiz's result sent, then sends the result.
    bool publishExamResultWithExamResult(const std::shared_ptr<ExamResultModel>& result);
    // Sends the quiz's end, then ends and reports it with the members online.
    bool exitExamWithCourseIdExamOrderOnlineUsersPageId(const std::string& courseId, std::uint64_t examOrder,
                                                        const ExamModuleData::OnlineUsers& onlineUsers,
                                                        std::uint64_t pageId);

    // Assistant visibility and microphone state; each result is matched to its own send.
    void sendAssitantVisableStatusAndIsFirstJoinSuccessFail(std::int64_t status, std::int64_t model, Done success,
                                                            Done fail,
                                                            const std::optional<std::string>& account = std::nullopt);
    void sendMicroPhoneStutusIsOnAndUserTypeSuccessFail(bool on, std::uint64_t role, Done success, Done fail,
                                                        const std::optional<std::string>& account = std::nullopt);

    // Chat. A typed line from the session's user; sent unless the user is muted in the
    // lesson, recorded either way. The line is pending until the service took it, failed
    // when it was refused or dropped unsent (the classroom closed first); each change is
    // posted as kChatSendStateNotification with the line as its object.
    std::shared_ptr<CourseChat> sendMessageWithContent(const std::string& text);
    // A failed typed line of this user, sent again; anything else is left as it is.
    void resendMessage(const std::shared_ptr<CourseChat>& chat);
    static constexpr const char* kChatSendStateNotification = "cn.brelo.kvr.lessonChatSendState";
    // A line of `type`; `done` answers true once the service accepted it.
    void sendMessageWithTypeAndContent(std::int64_t type, const std::string& text,
                                       std::function<void(bool)> done = nullptr);

    // Mutes.
    void blockAllUserWithCourseIdIsBlock(const std::string& courseId, bool isBlock);
    void blockUserWithCourseIdUserId(const std::string& courseId, const std::string& userId);
    void unblockUserWithCourseIdUserId(const std::string& courseId, const std::string& userId);

    // The receive path of a live message (text and the relay-stamped sender).
    void doDetailActionWithMessageAndAccount(const std::string& text, const std::string& account);
    // The dispatcher; with no account the envelope is trusted local data (the replay).
    void doDetailActionWithMessageDicAndAccount(const nlohmann::json& dic, const std::optional<std::string>& account);
    void doDetailActionWithMessageDic(const nlohmann::json& dic) { doDetailActionWithMessageDicAndAccount(dic, {}); }

private:
    struct BoardPagesSend;
    struct WaitingCommand {
        std::uint64_t seq = 0;
        std::string text;
        // Told once: true when the service took it, false when it was refused or dropped.
        std::function<void(bool)> done;
    };
    // The sends of one member's run that carried a send id, to drop one heard again: a
    // send whose acknowledgement was lost with the connection is sent again.
    struct SeenSends {
        static constexpr std::uint64_t kWindow = 4096;
        std::string run;
        std::uint64_t highest = 0;
        std::vector<bool> seen = std::vector<bool>(kWindow);
        // False for a sequence seen before (or too old to tell).
        bool take(std::uint64_t seq);
    };
    // A board change while a catch-up is awaited: a stroke, or a clear (no stroke).
    struct CatchUpPending {
        std::int32_t page = 0;
        std::shared_ptr<DoodleAction> stroke;
        // Own, or another member's: what the teacher's answer may or may not hold already.
        bool own = false;
    };

    LessonCommandSession(const std::shared_ptr<DorezAzaZoridad>& session, LessonMuteStore mutes);
    static bool waitsWhileAway(const std::string& name);
    void sendWaiting(const std::shared_ptr<DorezAzaZoridad>& session, WaitingCommand command);
    void keepWaiting(WaitingCommand command);
    void channelJoinedAgain();
    void sendBoardPiece(const std::shared_ptr<BoardPagesSend>& send);
    void buildBoardPieces(const std::shared_ptr<BoardPagesSend>& send);
    // Each catch-up still being built, for a change on the board to go into it.
    void forEachBoardBuild(const std::function<void(LessonBoardState::PieceBuilder&)>& change);
    void takeBoardPiece(const nlohmann::json& data);
    void applyBoardCatchUp();
    void noteBoardChange(std::int32_t page, std::shared_ptr<DoodleAction> stroke, bool own);
    // (Re)starts the wait for the next piece of the catch-up asked for.
    void watchCatchUp();
    std::string channelName() const;
    // The session's user is the listener who entered by class code (not a signed-in parent).
    bool isListener() const;
    // `kept` (for a command that waits while away): told whether it went.
    void send(const std::string& name, const nlohmann::json& data, bool compressed = false, Done success = nullptr,
              Done fail = nullptr, std::function<void(bool)> kept = nullptr);
    void sendChat(const std::shared_ptr<CourseChat>& chat);
    // True for a live command heard before (its send id already taken from that account).
    bool isRepeatedSend(const nlohmann::json& envelope, const std::string& account);
    void sendToAccount(const std::string& account, const std::string& name, const nlohmann::json& data,
                       Done success = nullptr, Done fail = nullptr);
    void record(const nlohmann::json& envelope, std::int64_t pageId, std::int64_t kind);
    void recordIM(const nlohmann::json& chat);
    void log(const std::string& keyword, const std::string& text,
             const std::function<void(nlohmann::json&)>& fill = nullptr);
    std::shared_ptr<CourseChat> chatOfSessionUser(std::int64_t type, const std::string& content) const;
    void sendMute(std::int64_t type, const BlockUserModelList& list, bool compressed);
    bool isMember(const std::string& account) const;
    bool urlsAreFetchable(const std::string& name, const nlohmann::json& data) const;
    void recieveMessageWithContentAndAccount(const nlohmann::json& data, const std::optional<std::string>& account);

    std::weak_ptr<DorezAzaZoridad> session_;
    LessonMuteStore mutes_;
    std::shared_ptr<DoodleMainManager> board_;
    std::shared_ptr<RecieveOperator> recieveOperator_;
    std::weak_ptr<LessonCommandDelegate> delegate_;
    std::shared_ptr<LessonRecorder> playbackManager_;
    std::optional<std::vector<std::string>> imageHosts_;
    std::string lessonTeacherId_;

    LessonBoardState boardState_;
    std::vector<WaitingCommand> outbox_;
    // The lesson the waiting commands and the kept own lines belong to.
    std::string outboxLesson_;
    std::vector<std::shared_ptr<CourseChat>> ownLines_;
    std::uint64_t nextSeq_ = 0;
    // Counts the classrooms entered: a send's late refusal is for the one it was made in.
    std::uint64_t lesson_ = 0;
    // This run's mark on the sends that may be sent again, and what was heard of others'.
    std::string sendRun_;
    std::map<std::string, SeenSends> seenSends_;
    static constexpr std::size_t kMaxSendersKept = 256;
    // Sends numbered below this were made in a lesson left since: a late refusal of one
    // keeps it for no one.
    std::uint64_t lessonFirstSeq_ = 0;
    // False from a send refused for the lost connection until the channel is joined again.
    bool linkUp_ = true;
    std::int64_t nextSyncId_ = 1;
    // The catch-up going to each account: a newer request of the same member replaces it.
    std::map<std::string, std::weak_ptr<BoardPagesSend>> boardSends_;
    LessonBoardState::Assembly assembly_;
    // Order 7 went out and no catch-up has completed since.
    bool catchUpAsked_ = false;
    // Own board changes since the request, received ones since the catch-up's first piece:
    // the teacher's pieces hold neither.
    std::vector<CatchUpPending> catchUpPending_;
    bool turnedSinceCatchUp_ = false;
    // The account the request named, the requests made again since the member's own, and
    // the wait under way (a newer one replaces it).
    std::string catchUpAccount_;
    int catchUpAskedAgain_ = 0;
    std::uint64_t catchUpWatch_ = 0;
    double catchUpQuietSeconds_ = kCatchUpQuietSeconds;
    double boardBuildSliceSeconds_ = kBoardBuildSliceSeconds;
    bool askingAgain_ = false;
};

}  // namespace kvr
