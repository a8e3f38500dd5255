/*
 * Lets a test drive a LessonCommandSession without a network and read back what it did as plain
 * text lines. CommandTest::SetUp signs in, attaches the command session to it and connects a
 * board, a view and a delegate that write down their calls. Incoming traffic starts at receive(),
 * which raises the client's channel event, and ends as entries in the view or the delegate.
 * Outgoing traffic is read from the scripted client's list of sends, which a mutex guards, and
 * sent() decodes it back into envelopes.
 */
#pragma once
// The command side of a session over the scripted client: a board whose view and host
// are a recording stand-in with a small board model, a delegate and a recorder that
// write down what they were given, and helpers to read what went out.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BaseDatas/DAL/GlobalDbHelper.h"
#include "BaseDatas/Model/ExamResultModel.h"
#include "BaseDatas/Model/PublishExamModel.h"
#include "BaseDatas/Model/ReplyExamModel.h"
#include "BaseDatas/Module/ExamModuleData.h"
#include "CourseHandle/DoodleAction.h"
#include "CourseHandle/DoodleBoardTarget.h"
#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/CourseChat.h"
#include "DataTransfer/LessonCommandDelegate.h"
#include "DataTransfer/LessonCommandFrame.h"
#include "DataTransfer/LessonCommandSession.h"
#include "DataTransfer/LessonRecorder.h"
#include "SessionFixture.h"

namespace commandtest {

using nlohmann::json;

// An account is the three values given to sampleUser joined by underscores: sampleUser("10001", 1,
// 610001) signs in as 10001_1_610001. The relay tests compare against these same constants, so
// changing one means changing the matching sampleUser call too.
inline constexpr const char* kCmdTeacher = "10001_1_610001";
inline constexpr const char* kCmdParent = "20001_2_620001";
inline constexpr const char* kCmdAssistant = "30001_3_630001";
inline constexpr const char* kCmdStudent = "40001_4_640001";
inline constexpr const char* kCmdImageHost = "files.kivora.test";

// The board view and its host: every call as a line, and the board it would show.
class RecordingBoard : public kvr::DoodleBoardTarget {
public:
    // The stroke is kept under its own page id, which need not be the selected page, and as JSON,
    // so a test can compare it with the data that was sent.
    void proDoodleAction(const std::shared_ptr<kvr::DoodleAction>& stroke) override {
        add("stroke " + std::to_string(stroke->pageId()));
        strokes[stroke->pageId()].push_back(stroke->toDictionary());
    }
    // std::to_string prints six decimals, so 0.5 is written as "scroll 0.500000".
    void srcollAction(float f) override { add("scroll " + std::to_string(f)); }
    // The parameter hides the member of the same name, hence this->page. The value stored here is
    // the page that cleanImages empties.
    void receiveSelectPage(std::int32_t page) override {
        add("select " + std::to_string(page));
        this->page = page;
    }
    void receiveImageUrlAndPageId(const std::string& url, std::int32_t page) override {
        add("photo " + url + " " + std::to_string(page));
    }
    void proImageUrlsUserUri(const std::string& list, const std::string& account) override {
        add("photos " + list + " for " + account);
    }
    void receiveSelectPageForUserUri(std::int32_t page, const std::string& account) override {
        add("selectFor " + std::to_string(page) + " " + account);
    }
    void recieveImageFromStudentWithImageUrlAddAccount(const std::string& url, const std::string& account) override {
        add("offer " + url + " " + account);
    }
    void recieveTeacherConfirmRecieveImageOrNotWithRecievedImageUrlPageIdAddAccount(bool accepted, const std::string& url,
                                                                                   std::int64_t page,
                                                                                   const std::string& account) override {
        add(std::string("confirm ") + (accepted ? "yes " : "no ") + url + " " + std::to_string(page) + " " + account);
    }
    // The parameter is unnamed, so `page` is the member, the page selected last. Its list is
    // emptied but its key stays in the map: after a clean, look at the list's size, not at whether
    // the page is present.
    void cleanImages(std::int32_t) override {
        add("clean");
        strokes[page].clear();
    }
    void recieveState(std::int32_t order) override { add("state " + std::to_string(order)); }
    void recieveStateAndUserUri(std::int32_t order, const std::string& account) override {
        add("stateFor " + std::to_string(order) + " " + account);
    }
    // An exam without a course id gives an empty last part, so the line still ends in a space:
    // "exam 3 ".
    void receiveTeacherExam(const std::shared_ptr<kvr::PublishExamModel>& exam) override {
        add("exam " + std::to_string(exam->examOrder()) + " " + exam->courseId().value_or(""));
    }
    void receiveStudentAnswer(const std::shared_ptr<kvr::ReplyExamModel>& reply) override {
        add("answer " + std::to_string(reply->examOrder()) + " " + reply->userId().value_or(""));
    }
    void receiveExamResult(const std::shared_ptr<kvr::ExamResultModel>& result) override {
        add("result " + std::to_string(result->examOrder()));
    }
    void receiveExitExamCmdWithExamOrderPageId(std::uint64_t order, std::uint64_t) override {
        add("examEnd " + std::to_string(order));
    }

    void add(std::string line) { lines.push_back(std::move(line)); }
    std::vector<std::string> lines;
    std::int32_t page = 0;
    std::map<std::int64_t, std::vector<json>> strokes;
};

// Chats are kept as the shared objects themselves, so a test can inspect more than their text; the
// other events become lines.
class RecordingCommandDelegate : public kvr::LessonCommandDelegate {
public:
    void msgRecieveChatMessage(const std::shared_ptr<kvr::CourseChat>& chat) override { chats.push_back(chat); }
    void msgRecieveBlockMessage(const std::string& text) override { lines.push_back("mute " + text); }
    void msgRecieveAssitantVisableStatusAndIsFirstJoin(std::uint64_t status, std::uint64_t model) override {
        lines.push_back("visible " + std::to_string(status) + " " + std::to_string(model));
    }
    void msgRecieveMicroPhoneStatusIsOnAndUserType(bool on, std::uint64_t role) override {
        lines.push_back(std::string("mic ") + (on ? "on " : "off ") + std::to_string(role));
    }
    std::vector<std::shared_ptr<kvr::CourseChat>> chats;
    std::vector<std::string> lines;
};

class RecordingRecorder : public kvr::LessonRecorder {
public:
    // The line puts the kind before the page, the reverse of the parameters: page 3 with kind 1
    // starts "1 3 ". A missing ActionTypeKey leaves the last part empty, while one that is not a
    // string makes value() throw.
    void recordDoodleWithDoodleDicPageIdCmdType(const json& envelope, std::int64_t page, std::int64_t kind) override {
        lines.push_back(std::to_string(kind) + " " + std::to_string(page) + " " +
                        envelope.value("ActionTypeKey", ""));
    }
    void recordIMWithMessageDic(const json& chat) override { lines.push_back("chat " + chat.value("content", "")); }
    void recordCleanCommandOnExistDoodleFileWithDataDicPageId(const json&, std::int64_t page) override {
        lines.push_back("cleanOnFile " + std::to_string(page));
    }
    void stopRecord() override { lines.push_back("stop"); }
    std::vector<std::string> lines;
};

// The result of envelopeText is dereferenced unchecked, so the data must be something it can
// encode.
inline std::string commandText(const std::string& name, const json& data) {
    return *kvr::LessonCommandFrame::envelopeText(kvr::LessonCommandFrame::envelope(name, data));
}

// One session, signed in as a student of its own (not one of the senders above).
class CommandTest : public sessiontest::SessionTest {
protected:
    // user_ is filled in before the base SetUp runs, so that it is already there for the base to
    // use.
    void SetUp() override {
        user_ = sessiontest::sampleUser("49999", 4, 649999);
        SessionTest::SetUp();
        muted_ = false;
        // The user's database holds the quizzes and answers.
        auto db = kvr::GlobalDbHelper::sharedGlobalDbHelper();
        // A fatal failure here leaves SetUp at once, and GoogleTest then skips the test body, so
        // no test runs with commands_ still null.
        ASSERT_TRUE(db->initWithPublicDb());
        ASSERT_TRUE(db->initWithRoleDb(user_));
        board_ = kvr::DoodleMainManager::create();
        board_->setCourseId("CR1004");
        view_ = std::make_shared<RecordingBoard>();
        board_->setDoodleMainView(view_);
        kvr::LessonMuteStore mutes;
        // muted_ is read at each call, so a test can flip it after the session is attached.
        mutes.isSelfMuted = [this](const std::string&) { return muted_; };
        mutes.storeAll = [this](const std::string& course, bool mute) {
            stored_.push_back("all " + course + (mute ? " on" : " off"));
        };
        mutes.storeUser = [this](const std::string& course, const std::string& user, bool mute) {
            stored_.push_back(user + " " + course + (mute ? " on" : " off"));
        };
        commands_ = kvr::LessonCommandSession::attach(session_, mutes);
        commands_->setBoard(board_);
        commands_->setDelegate(commandDelegate_);
        commands_->setImageHosts({kCmdImageHost});
        // The same id that kCmdTeacher begins with.
        commands_->setLessonTeacherId("10001");
        // Only created here, not handed to commands_. A test that expects recorded lines has to
        // pass it to setPlaybackManager itself.
        recorder_ = std::make_shared<RecordingRecorder>();
        logIn();
        // Assigned after logIn, replacing whatever list the sign-in left.
        session_->userLists() = {kCmdTeacher, kCmdParent, kCmdAssistant, kCmdStudent};
    }

    void receive(const std::string& account, const std::string& text) {
        client_->events().onMessageChannelReceive("CR1004", account, 0, text);
    }
    static std::string envelopeText(const std::string& name, const json& data) { return commandText(name, data); }
    void receiveCommand(const std::string& account, const std::string& name, const json& data) {
        receive(account, envelopeText(name, data));
    }
    // Taken before and after a message, this shows whether the view or the delegate heard of it.
    // Recorder lines and stored mutes are not counted.
    std::size_t heardCount() const {
        return view_->lines.size() + commandDelegate_->lines.size() + commandDelegate_->chats.size();
    }

    // The sends handed to the client, as (target, envelope), once `count` have arrived.
    std::vector<std::pair<std::string, json>> sent(std::size_t count) {
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. On a timeout the list comes back short, so check its size before indexing. The
        // lock is released between polls so that sends can still be added.
        EXPECT_TRUE(pf::testing::runUntil([&] {
            std::lock_guard<std::mutex> lock(client_->sendMutex);
            return client_->sends.size() >= count;
        }));
        std::lock_guard<std::mutex> lock(client_->sendMutex);
        std::vector<std::pair<std::string, json>> out;
        for (auto& s : client_->sends) {
            // A send that cannot be decoded or parsed becomes a null JSON value instead of being
            // dropped, so positions match the client's list.
            auto text = kvr::LessonCommandFrame::decode(s.text);
            auto dic = text ? kvr::LessonCommandFrame::parseEnvelope(*text) : std::nullopt;
            out.emplace_back(s.target, dic.value_or(json()));
        }
        return out;
    }
    // Does not wait: to show that nothing more was sent, give the session time to run first.
    std::size_t sendCount() {
        std::lock_guard<std::mutex> lock(client_->sendMutex);
        return client_->sends.size();
    }

    bool muted_ = false;
    std::vector<std::string> stored_;
    std::shared_ptr<kvr::DoodleMainManager> board_;
    std::shared_ptr<RecordingBoard> view_;
    std::shared_ptr<RecordingCommandDelegate> commandDelegate_ = std::make_shared<RecordingCommandDelegate>();
    std::shared_ptr<RecordingRecorder> recorder_;
    std::shared_ptr<kvr::LessonCommandSession> commands_;
};

// A quiz as the teacher's "send_exam" carries it.
inline std::shared_ptr<kvr::PublishExamModel> sampleExam(const std::string& course, std::uint64_t order,
                                                         std::uint64_t status = 0) {
    auto exam = kvr::PublishExamModel::create();
    exam->setCourseId(course);
    exam->setExamOrder(order);
    exam->setPageId(2);
    exam->setExamType(1);
    exam->setItemCount(4);
    // The answer is text that holds a JSON array, not an array.
    exam->setAnswer("[1]");
    exam->setExamStatus(status);
    return exam;
}

// Points run right from x = -0.5 in steps of 0.01 at a fixed y: three points give -0.5, -0.49 and
// -0.48. With zero points, pointsArr is still an empty array, not null.
inline json sampleStrokeData(std::int64_t page, int points = 3) {
    json list = json::array();
    for (int i = 0; i < points; ++i) list.push_back({{"x", -0.5 + i * 0.01}, {"y", 0.25}});
    return {{"actionType", 0}, {"width", 0.004}, {"pageId", page}, {"type", 4 + 2048}, {"pointsArr", list}};
}

}  // namespace commandtest
