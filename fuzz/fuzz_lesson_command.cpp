// libFuzzer entry: a lesson command message as the signalling session receives it (a
// plain envelope or a "gzip|" frame), dispatched as a live message from a member, from
// an account outside the channel and as a replayed record. Nothing may crash, nothing
// from outside the channel may reach the board, and a chat line always names its real
// sender. Builds with g++ too; it has no main.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "CourseHandle/DoodleAction.h"
#include "CourseHandle/DoodleBoardTarget.h"
#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/CourseChat.h"
#include "DataTransfer/DorezAzaZoridad.h"
#include "DataTransfer/LessonCommandDelegate.h"
#include "DataTransfer/LessonCommandFrame.h"
#include "DataTransfer/LessonCommandSession.h"
#include "Platform/Signalling/SignalClient.h"

namespace lessonfuzz {

constexpr const char* kFuzzMember = "40001_4_640001";
constexpr const char* kFuzzStranger = "10009_1_610009";

class QuietClient : public pf::SignalClient {
public:
    void setEvents(pf::SignalEvents) override {}
    void login(const std::string&, const std::string&, const std::string&, std::uint32_t, const std::string&) override {}
    void logout() override {}
    bool isOnline() const override { return false; }
    void setAttr(const std::string&, const std::optional<std::string>&) override {}
    void channelJoin(const std::string&) override {}
    void channelLeave(const std::string&) override {}
    void channelQueryUserNum(const std::string&) override {}
    void getUserAttrAll(const std::string&) override {}
    void messageChannelSend(const std::string&, const std::string&, const std::string&) override {}
    void messageInstantSend(const std::string&, const std::string&, const std::string&) override {}
};

// Counts what reaches the board and the classroom; checks every chat line's sender.
class CountingBoard : public kvr::DoodleBoardTarget, public kvr::LessonCommandDelegate {
public:
    void proDoodleAction(const std::shared_ptr<kvr::DoodleAction>& stroke) override {
        if (!stroke || !stroke->pointsArr()) __builtin_trap();
        ++heard;
    }
    void srcollAction(float) override { ++heard; }
    void receiveSelectPage(std::int32_t) override { ++heard; }
    void receiveImageUrlAndPageId(const std::string&, std::int32_t) override { ++heard; }
    void proImageUrlsUserUri(const std::string&, const std::string&) override { ++heard; }
    void receiveSelectPageForUserUri(std::int32_t, const std::string&) override { ++heard; }
    void recieveImageFromStudentWithImageUrlAddAccount(const std::string&, const std::string&) override { ++heard; }
    void recieveTeacherConfirmRecieveImageOrNotWithRecievedImageUrlPageIdAddAccount(bool, const std::string&,
                                                                                   std::uint64_t,
                                                                                   const std::string&) override {
        ++heard;
    }
    void cleanImages(std::int32_t) override { ++heard; }
    void recieveState(std::int32_t) override { ++heard; }
    void recieveStateAndUserUri(std::int32_t, const std::string&) override { ++heard; }
    void receiveTeacherExam(const std::string&) override { ++heard; }
    void receiveStudentAnswer(const std::string&) override { ++heard; }
    void receiveExamResult(const std::string&) override { ++heard; }
    void receiveExitExamCmdWithExamOrderPageId(std::uint64_t, std::uint64_t) override { ++heard; }
    void receiveResendReplyExamCmd(std::uint64_t) override { ++heard; }
    void msgRecieveChatMessage(const std::shared_ptr<kvr::CourseChat>& chat) override {
        if (live && (chat->userid() != "40001" || chat->role() != 4 || chat->useruri() != kFuzzMember))
            __builtin_trap();
        ++heard;
    }
    void msgRecieveBlockMessage(const std::string&) override { ++heard; }
    void msgRecieveAssitantVisableStatusAndIsFirstJoin(std::uint64_t, std::uint64_t) override { ++heard; }
    void msgRecieveMicroPhoneStatusIsOnAndUserType(bool, std::uint64_t) override { ++heard; }

    std::size_t heard = 0;
    bool live = false;
};

struct FuzzLesson {
    std::shared_ptr<kvr::DorezAzaZoridad> session;
    std::shared_ptr<kvr::LessonCommandSession> commands;
    std::shared_ptr<CountingBoard> board = std::make_shared<CountingBoard>();

    FuzzLesson() {
        kvr::SignalSessionEnvironment env;
        env.makeClient = [](const std::string&) { return std::make_shared<QuietClient>(); };
        env.currentUser = [] { return nullptr; };
        session = kvr::DorezAzaZoridad::create(env);
        session->setChannelName("CR1004");
        session->userLists() = {kFuzzMember};
        kvr::LessonMuteStore mutes;
        mutes.isSelfMuted = [](const std::string&) { return false; };
        mutes.storeAll = [](const std::string&, bool) {};
        mutes.storeUser = [](const std::string&, const std::string&, bool) {};
        commands = kvr::LessonCommandSession::attach(session, mutes);
        auto state = kvr::DoodleMainManager::create();
        state->setDoodleMainView(board);
        commands->setBoard(state);
        commands->setDelegate(board);
        commands->setImageHosts({"files.kivora.test"});
    }
};

}  // namespace lessonfuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static lessonfuzz::FuzzLesson lesson;
    const std::string text(reinterpret_cast<const char*>(data), size);

    auto decoded = kvr::LessonCommandFrame::decode(text);
    if (decoded && decoded->size() > kvr::LessonCommandFrame::kMaxFrameBytes) __builtin_trap();

    // From outside the channel nothing is applied.
    lesson.board->heard = 0;
    lesson.board->live = true;
    lesson.commands->doDetailActionWithMessageAndAccount(text, lessonfuzz::kFuzzStranger);
    if (lesson.board->heard != 0) __builtin_trap();

    // From a student member, with the sender checks.
    lesson.commands->doDetailActionWithMessageAndAccount(text, lessonfuzz::kFuzzMember);

    // As a replayed record.
    lesson.board->live = false;
    if (decoded)
        if (auto envelope = kvr::LessonCommandFrame::parseEnvelope(*decoded)) {
            lesson.commands->doDetailActionWithMessageDic(*envelope);
            // A stroke that parses writes out and reads back the same.
            if (auto found = envelope->find("data"); found != envelope->end())
                if (auto stroke = kvr::DoodleAction::initWithDictionary(*found)) {
                    auto again = kvr::DoodleAction::initWithDictionary(stroke->toDictionary());
                    if (!again || again->toDictionary() != stroke->toDictionary()) __builtin_trap();
                }
        }
    return 0;
}
