// A teacher's and a student's session, each its own, through the sandbox's relay: the
// lesson channel with members and attributes, channel and peer messages with results,
// the relay's sender stamp, and a dropped connection that reconnects and rejoins.

#include "RelaySessionFixture.h"
#include "SessionFixture.h"

namespace sessiontest {
namespace {

constexpr const char* kPairTeacher = "10001_1_610001";
constexpr const char* kPairStudent = "40001_4_640001";

struct Side {
    std::shared_ptr<kvr::UserModel> user;
    std::shared_ptr<kvr::DorezAzaZoridad> session;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::vector<std::string> received;  // "account:text" from the receive path
};

class TwoSessions : public KeyedRelayTest {
protected:
    void SetUp() override {
        SignalRelayTest::SetUp();
        teacher_ = makeSide("teacher01", sampleUser("10001", 1, 610001));
        student_ = makeSide("student01", sampleUser("40001", 4, 640001));
    }
    void TearDown() override {
        teacher_.reset();
        student_.reset();
        SignalRelayTest::TearDown();
    }

    std::unique_ptr<Side> makeSide(const std::string& username, std::shared_ptr<kvr::UserModel> user) {
        auto side = std::make_unique<Side>();
        side->user = user;
        side->session = keyedSession(username, user);
        side->session->setDelegate(side->delegate);
        Side* raw = side.get();
        side->session->setMessageReceiver(
            [raw](const std::string& text, const std::string& account) { raw->received.push_back(account + ":" + text); });
        return side;
    }

    bool logInAndJoin(Side& side) {
        return sessiontest::logInAndJoin(*side.session, "CR1004", [&] { return side.delegate->has("joined CR1004"); });
    }

    static bool lists(Side& side, const std::string& account) {
        for (auto& a : side.session->userLists())
            if (a == account) return true;
        return false;
    }

    static bool heardLeft(Side& side, const std::string& account) {
        const std::string prefix = "left " + account + " ";
        for (auto& line : side.delegate->heard)
            if (line.rfind(prefix, 0) == 0) return true;
        return false;
    }

    std::unique_ptr<Side> teacher_, student_;
};

TEST_F(TwoSessions, ShareALessonChannel) {
    ASSERT_TRUE(logInAndJoin(*teacher_));
    ASSERT_TRUE(logInAndJoin(*student_));

    // Each sees the other: the student in the member list (asked for after the join), the
    // teacher by its join event.
    EXPECT_TRUE(pf::testing::runUntil([&] { return lists(*student_, kPairTeacher); }));
    ASSERT_TRUE(pf::testing::runUntil([&] { return teacher_->delegate->has(std::string("userJoined ") + kPairStudent); }));
    EXPECT_TRUE(pf::testing::runUntil([&] { return lists(*teacher_, kPairStudent); }));
    // Known from the teacher's attributes.
    EXPECT_TRUE(pf::testing::runUntil([&] { return student_->session->teacherName() == kPairTeacher; }));
    ASSERT_TRUE(pf::testing::runUntil([&] {
        for (auto& m : teacher_->session->usersArray())
            if (m->userUri() == kPairStudent && m->displayModel() && m->displayModel()->name() == "nick40001")
                return true;
        return false;
    }));

    // A channel message whose body claims the student sent it arrives as the teacher's,
    // and the teacher's own echo goes nowhere.
    bool sent = false;
    const std::string forged = R"({"from":"40001_4_640001","account":"40001_4_640001"})";
    teacher_->session->sendChannelMessageSuccessFail(forged, [&] { sent = true; }, nullptr);
    ASSERT_TRUE(pf::testing::runUntil([&] { return sent && !student_->received.empty(); }));
    EXPECT_EQ(student_->received, std::vector<std::string>{std::string(kPairTeacher) + ":" + forged});
    pf::testing::runFor(0.2);
    EXPECT_TRUE(teacher_->received.empty());

    // Peer messages with their results.
    bool peerSent = false, peerFailed = false;
    student_->session->sendPeerMessageToAccountSuccessFail(kPairTeacher, "photo", [&] { peerSent = true; }, nullptr);
    student_->session->sendPeerMessageToAccountSuccessFail("30001_3_630001", "anyone?", nullptr,
                                                           [&] { peerFailed = true; });
    ASSERT_TRUE(pf::testing::runUntil([&] { return peerSent && peerFailed; }));
    ASSERT_TRUE(pf::testing::runUntil([&] { return !teacher_->received.empty(); }));
    EXPECT_EQ(teacher_->received, std::vector<std::string>{std::string(kPairStudent) + ":photo"});
    EXPECT_EQ(teacher_->session->remoteUserName(), kPairStudent);

    // The student leaves.
    student_->session->channelEnded();
    ASSERT_TRUE(pf::testing::runUntil([&] { return !lists(*teacher_, kPairStudent); }));
    EXPECT_TRUE(heardLeft(*teacher_, kPairStudent));
}

TEST_F(TwoSessions, ADroppedSideReconnectsAndRejoins) {
    ASSERT_TRUE(logInAndJoin(*teacher_));
    ASSERT_TRUE(logInAndJoin(*student_));
    ASSERT_TRUE(pf::testing::runUntil([&] { return lists(*teacher_, kPairStudent); }));

    student_->delegate->heard.clear();
    relay_->dropClient(kPairStudent);
    ASSERT_TRUE(pf::testing::runUntil([&] { return student_->delegate->has("reconnected"); }));
    EXPECT_TRUE(student_->delegate->has("reconnecting"));
    ASSERT_TRUE(pf::testing::runUntil([&] { return student_->delegate->has("joined CR1004"); }));
    ASSERT_TRUE(pf::testing::runUntil([&] { return heardLeft(*teacher_, kPairStudent); }));
    ASSERT_TRUE(pf::testing::runUntil([&] { return lists(*teacher_, kPairStudent); }));
    EXPECT_TRUE(student_->session->isOnline());
    EXPECT_TRUE(student_->session->isLogin());

    // Messages reach the rejoined side.
    teacher_->session->sendChannelMessageSuccessFail("after the drop");
    ASSERT_TRUE(pf::testing::runUntil([&] { return !student_->received.empty(); }));
    EXPECT_EQ(student_->received.back(), std::string(kPairTeacher) + ":after the drop");
}

}  // namespace
}  // namespace sessiontest
