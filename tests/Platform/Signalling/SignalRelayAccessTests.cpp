// Who the relay lets into a lesson's channel and what it tells outsiders; the sizes of
// messages and attributes the relay and the client take; the result of every send (text
// that is not UTF-8, sends in flight when the connection drops) and the end of a
// reconnect whose key has expired.

#include <set>

#include "Platform/Signalling/SignalRelayFixture.h"
#include "Platform/Testing/Testing.h"

namespace signaltest {
namespace {

constexpr const char* kAccessStudent = "40001_4_640001";
constexpr const char* kAccessTeacher = "10001_1_610001";
// The teacher of another lesson (CR1008), not of CR1004.
constexpr const char* kAccessOtherTeacher = "10002_1_610002";

class SignalRelayAccess : public SignalRelayTest {
protected:
    void TearDown() override {
        // The clients go before the logs their late events would reach.
        student_.reset();
        teacher_.reset();
        SignalRelayTest::TearDown();
    }

    // The lesson's student and teacher in CR1004, each with the lesson's key.
    void joinLesson() {
        student_ = loggedIn(studentLog_, "student01", "40001", kAccessStudent, {}, "CR1004");
        teacher_ = loggedIn(teacherLog_, "teacher01", "10001", kAccessTeacher, {}, "CR1004");
        student_->setAttr("name", "小明");
        student_->channelJoin("CR1004");
        ASSERT_TRUE(studentLog_.waitFor("joined CR1004")) << studentLog_.dump();
        teacher_->channelJoin("CR1004");
        ASSERT_TRUE(teacherLog_.waitFor("joined CR1004")) << teacherLog_.dump();
        ASSERT_TRUE(studentLog_.waitFor(std::string("memberJoined ") + kAccessTeacher)) << studentLog_.dump();
    }

    kvr::sandbox::SignalRelayOptions relayOptions() const {
        kvr::sandbox::SignalRelayOptions options;
        options.keyDatabase = server_->dataDirectory() + "/sandbox.db";
        options.appId = kRelayAppId;
        return options;
    }
    void restartRelay(const kvr::sandbox::SignalRelayOptions& options) {
        relay_->stop();
        relay_ = kvr::sandbox::SignalRelay::create(options);
        ASSERT_TRUE(relay_->start());
    }

    // How many lines of `log` start with `prefix`.
    static std::size_t countOf(const EventLog& log, const std::string& prefix) {
        std::size_t n = 0;
        for (const auto& line : log.lines()) n += line.rfind(prefix, 0) == 0;
        return n;
    }

    EventLog studentLog_, teacherLog_;
    std::shared_ptr<pf::SignalClient> student_, teacher_;
};

TEST_F(SignalRelayAccess, OnlyAKeyOfTheLessonLetsAnAccountIntoItsChannel) {
    joinLesson();
    // No key of CR1004 is issued to a teacher of another lesson...
    sandboxtest::Reply refused =
        app("course/getdynamickey",
            plain({{"courseId", "CR1004"}, {"account", kAccessOtherTeacher},
                   {"sign", sandboxtest::md5(std::string(sandboxtest::kPrefix) + sandboxtest::kSecret)}}),
            signIn("multi01", "10002"));
    EXPECT_NE(refused.code(), "0000000") << refused.raw;

    // ...and neither his sign-in key nor the key of his own lesson lets him into CR1004.
    // The logs outlive the loop: a client's late events may still be queued after it ends.
    EventLog logs[2], own;
    const char* ownLessons[] = {"", "CR1008"};
    for (int i = 0; i < 2; ++i) {
        const char* ownLesson = ownLessons[i];
        EventLog& log = logs[i];
        auto other = loggedIn(log, "multi01", "10002", kAccessOtherTeacher, {}, ownLesson);
        other->channelJoin("CR1004");
        ASSERT_TRUE(log.waitFor("joinFail CR1004 2")) << ownLesson << "\n" << log.dump();
        other->messageChannelSend("CR1004", "class is over", "m-intruder");
        ASSERT_TRUE(log.waitFor("sendFail m-intruder 2")) << log.dump();
        // Outsiders hear neither the channel's count nor its members' attributes.
        other->channelQueryUserNum("CR1004");
        ASSERT_TRUE(log.waitFor("count CR1004 0")) << log.dump();
        other->getUserAttrAll(kAccessStudent);
        other->logout();
        ASSERT_TRUE(log.waitFor("logout 101")) << log.dump();
        EXPECT_EQ(countOf(log, "attrs"), 0u) << log.dump();
        EXPECT_EQ(countOf(log, "members"), 0u) << log.dump();
    }
    // His own lesson's key lets him into his own lesson.
    auto other = loggedIn(own, "multi01", "10002", kAccessOtherTeacher, {}, "CR1008");
    other->channelJoin("CR1008");
    EXPECT_TRUE(own.waitFor("joined CR1008")) << own.dump();

    // The lesson's members heard nothing of him; they see each other as before.
    teacher_->getUserAttrAll(kAccessStudent);
    ASSERT_TRUE(teacherLog_.waitFor(std::string("attrs ") + kAccessStudent + " {\"name\":\"小明\"}")) << teacherLog_.dump();
    teacher_->channelQueryUserNum("CR1004");
    ASSERT_TRUE(teacherLog_.waitFor("count CR1004 2")) << teacherLog_.dump();
    for (const auto& line : studentLog_.lines()) EXPECT_EQ(line.find(kAccessOtherTeacher), std::string::npos) << line;
}

TEST_F(SignalRelayAccess, AMessageAtTheSizeLimitReachesEveryoneAndOneOverItFailsAlone) {
    // The sizes as they stand: the longest message with the longest stamp fits a frame.
    EXPECT_LE(pf::kSignalMaxMessageBytes + 3 * 6 * pf::SignalWire::kMaxNameBytes + 128, pf::kSignalMaxFrameBytes);
    // The same relation at a small scale: the relay takes frames far longer than the
    // clients' and messages a little shorter than them.
    kvr::sandbox::SignalRelayOptions options = relayOptions();
    options.maxFrameBytes = 64 * 1024;
    options.maxMessageBytes = 16 * 1024;
    restartRelay(options);
    auto small = clientOptions();
    small.maxFrameBytes = 16 * 1024 + 1024;
    student_ = loggedIn(studentLog_, "student01", "40001", kAccessStudent, small, "CR1004");
    teacher_ = loggedIn(teacherLog_, "teacher01", "10001", kAccessTeacher, small, "CR1004");
    student_->channelJoin("CR1004");
    teacher_->channelJoin("CR1004");
    ASSERT_TRUE(studentLog_.waitFor("joined CR1004")) << studentLog_.dump();
    ASSERT_TRUE(teacherLog_.waitFor("joined CR1004")) << teacherLog_.dump();
    studentLog_.clear();
    teacherLog_.clear();

    // Just under the relay's frame limit: before, it was forwarded stamped and longer than
    // any client takes, which cut off sender and receivers alike without a result.
    teacher_->messageChannelSend("CR1004", std::string(options.maxFrameBytes - 200, 'x'), "m-over");
    ASSERT_TRUE(teacherLog_.waitFor("sendFail m-over 6")) << teacherLog_.dump();
    // The longest message there may be arrives whole, to the sender too.
    const std::string longest(options.maxMessageBytes - 2, 'y');
    teacher_->messageChannelSend("CR1004", longest, "m-longest");
    ASSERT_TRUE(teacherLog_.waitFor("sent m-longest")) << teacherLog_.dump();
    ASSERT_TRUE(studentLog_.waitFor(std::string("channelMsg CR1004 ") + kAccessTeacher + " " + longest));
    ASSERT_TRUE(teacherLog_.waitFor(std::string("channelMsg CR1004 ") + kAccessTeacher + " " + longest));
    for (const auto* log : {&studentLog_, &teacherLog_}) EXPECT_EQ(countOf(*log, "reconnecting"), 0u) << log->dump();
    EXPECT_TRUE(student_->isOnline());
    EXPECT_TRUE(teacher_->isOnline());

    // The client refuses a message over its own limit before it reaches the wire.
    auto strict = clientOptions();
    strict.maxMessageBytes = 1024;
    EventLog log;
    auto client = loggedIn(log, "assistant01", "30001", "30001_3_630001", strict, "CR1004");
    client->messageInstantSend(kAccessTeacher, std::string(2000, 'z'), "m-local");
    ASSERT_TRUE(log.waitFor("sendFail m-local 6")) << log.dump();
    client.reset();
    pf::RunLoop::main().reset();
}

TEST_F(SignalRelayAccess, AttributesAreShortTextsAtTheRelayAndAtTheClient) {
    // A relay with small caps keeps what a client sends within them.
    kvr::sandbox::SignalRelayOptions options = relayOptions();
    options.maxAttrBytes = 16;
    options.maxAttrs = 2;
    restartRelay(options);
    joinLesson();
    student_->setAttr("headImg", std::string(100, 'h'));
    student_->setAttr("level", "3");
    student_->setAttr("schoolCode", "S1");
    // Past the client's own cap nothing is sent at all, whatever the relay would take.
    student_->setAttr("name", std::string(pf::kSignalMaxAttrBytes + 1, 'n'));
    // The relay takes a client's frames in order: once this is sent, so are the attributes.
    student_->messageChannelSend("CR1004", "set", "m-set");
    ASSERT_TRUE(studentLog_.waitFor("sent m-set")) << studentLog_.dump();
    teacher_->getUserAttrAll(kAccessStudent);
    ASSERT_TRUE(teacherLog_.waitFor(std::string("attrs ") + kAccessStudent + " {\"level\":\"3\",\"name\":\"小明\"}"))
        << teacherLog_.dump();
}

TEST_F(SignalRelayAccess, TextThatIsNotUtf8FailsItsSendAndNothingElse) {
    joinLesson();
    student_->messageChannelSend("CR1004", "bad \xff\xfe bytes", "m-bad");
    student_->messageInstantSend(kAccessTeacher, "\xc3", "m-bad-peer");
    student_->setAttr("name", std::string("\xff"));
    student_->channelJoin("\xff");
    student_->messageChannelSend("CR1004", "after", "m-after");
    ASSERT_TRUE(studentLog_.waitFor("sent m-after")) << studentLog_.dump();
    EXPECT_TRUE(studentLog_.has("sendFail m-bad 4")) << studentLog_.dump();
    EXPECT_TRUE(studentLog_.has("sendFail m-bad-peer 4")) << studentLog_.dump();
    ASSERT_TRUE(teacherLog_.waitFor(std::string("channelMsg CR1004 ") + kAccessStudent + " after"));
    teacher_->getUserAttrAll(kAccessStudent);
    ASSERT_TRUE(teacherLog_.waitFor(std::string("attrs ") + kAccessStudent + " {\"name\":\"小明\"}")) << teacherLog_.dump();
    // A login with such an account is refused at once.
    EventLog log;
    auto client = pf::makeWebSocketSignalClient(clientOptions());
    client->setEvents(log.events());
    client->login(kRelayAppId, "40001_4_\xff", "key", 0, "");
    ASSERT_TRUE(log.waitFor("loginFail 4")) << log.dump();
    client.reset();
    pf::RunLoop::main().reset();
}

TEST_F(SignalRelayAccess, EverySendInFlightWhenTheConnectionDropsGetsOneResult) {
    joinLesson();
    studentLog_.clear();
    relay_->dropClient(kAccessStudent);
    std::set<std::string> ids;
    for (int i = 0; i < 60; ++i) {
        const std::string id = "m-drop-" + std::to_string(i);
        ids.insert(id);
        student_->messageChannelSend("CR1004", "stroke " + std::to_string(i), id);
    }
    auto results = [&] {
        std::size_t n = 0;
        for (const auto& id : ids) n += studentLog_.has("sent " + id) || studentLog_.has("sendFail " + id + " 5");
        return n;
    };
    ASSERT_TRUE(pf::testing::runUntil([&] { return results() == ids.size(); })) << studentLog_.dump();
    ASSERT_TRUE(studentLog_.waitFor("joined CR1004")) << studentLog_.dump();
    pf::testing::runFor(0.3);
    EXPECT_EQ(countOf(studentLog_, "sent ") + countOf(studentLog_, "sendFail "), ids.size()) << studentLog_.dump();
}

TEST_F(SignalRelayAccess, AReconnectWithAnExpiredKeyEndsWith102) {
    joinLesson();
    studentLog_.clear();
    {
        // Past every key's lifetime.
        pf::testing::VirtualClockScope later(pf::Clock::now() + 3 * 24 * 3600);
        relay_->dropClient(kAccessStudent);
        ASSERT_TRUE(studentLog_.waitFor("logout 102")) << studentLog_.dump();
    }
    EXPECT_EQ(countOf(studentLog_, "loginFail"), 0u) << studentLog_.dump();
    EXPECT_FALSE(student_->isOnline());
    pf::testing::runFor(0.3);
    EXPECT_EQ(countOf(studentLog_, "reconnecting"), 1u) << studentLog_.dump();
}

}  // namespace
}  // namespace signaltest
