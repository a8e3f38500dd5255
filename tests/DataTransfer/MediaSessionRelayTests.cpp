// Two media sessions, a teacher's and a student's, in one lesson's media channel through
// the sandbox's relay with the keys its app server issued: the teacher's owner hears the
// student come and go, and the student's camera shows in the view the teacher bound.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/DAL/GlobalDbHelper.h"
#include "BaseDatas/Model/UserModel.h"
#include "DataTransfer/AgoraSessionDelegate.h"
#include "DataTransfer/AgoreKitHandler.h"
#include "DataTransfer/SessionFixture.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Media/MediaEngine.h"
#include "Platform/Media/MediaRelayFixture.h"
#include "Platform/Media/MediaTestCard.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/View.h"

namespace {

using namespace mediatest;

class MediaSessionRelayOwner : public kvr::AgoraSessionDelegate {
public:
    void sessionDidJoinSuccess() override { heard.push_back("joinSuccess"); }
    void sessionDidJoinFail() override { heard.push_back("joinFail"); }
    void sessionDidJoinedOfUidElapsed(std::uint64_t uid, std::int64_t) override {
        heard.push_back("joined " + std::to_string(uid));
    }
    void sessionDidOfflineOfUidReason(std::uint64_t uid, std::uint64_t reason) override {
        heard.push_back("offline " + std::to_string(uid) + " " + std::to_string(reason));
    }
    void sessionChannelKeyOutOfDate() override { heard.push_back("keyOutOfDate"); }
    void sessionRecieveFirstRemoteVideoFrameByUid(std::int64_t uid) override {
        heard.push_back("firstRemote " + std::to_string(uid));
    }
    bool has(const std::string& line) const {
        for (auto& l : heard)
            if (l == line) return true;
        return false;
    }
    bool waitFor(const std::string& line) {
        return pf::testing::runUntil([&] { return has(line); }, 10);
    }
    std::string dump() const {
        std::string out;
        for (auto& l : heard) out += l + "\n";
        return out;
    }
    std::vector<std::string> heard;
};

// One participant: the session over an engine of its own on the relay.
struct MediaSessionRelaySide {
    std::shared_ptr<kvr::UserModel> user;
    std::shared_ptr<MediaSessionRelayOwner> owner = std::make_shared<MediaSessionRelayOwner>();
    std::shared_ptr<kvr::AgoreKitHandler> handler;
    std::shared_ptr<ui::View> view = ui::View::create({0, 0, 160, 120});
};

class MediaSessionRelayTest : public MediaRelayTest {
protected:
    void SetUp() override {
        MediaRelayTest::SetUp();
        ASSERT_TRUE(pf::AppFolders::setHome(pf::testing::freshDirectory("DataTransfer/" + testName())));
        auto db = kvr::GlobalDbHelper::sharedGlobalDbHelper();
        ASSERT_TRUE(db->initWithPublicDb());
        ASSERT_TRUE(db->initWithOutRoleDb());
        kvr::LogService::resetSharedLogService();
    }
    void TearDown() override {
        teacher_.reset();
        student_.reset();
        MediaRelayTest::TearDown();
    }

    // `nickname` is drawn on the side's test card; the student sends a tone, the teacher silence.
    std::unique_ptr<MediaSessionRelaySide> side(const std::string& uid, std::uint64_t role, std::uint64_t mediaUid,
                                                const std::string& nickname, double tone) {
        auto s = std::make_unique<MediaSessionRelaySide>();
        s->user = sessiontest::sampleUser(uid, role, static_cast<std::int64_t>(mediaUid));
        s->user->setNickname(nickname);
        kvr::MediaSessionEnvironment env;
        pf::MediaEngineOptions options = engineOptions(nickname, tone);
        env.makeEngine = [options](const std::string&, std::weak_ptr<pf::MediaEngineDelegate> receiver) {
            return pf::MediaEngine::create(options, std::move(receiver));
        };
        auto user = s->user;
        env.currentUser = [user] { return user; };
        s->handler = kvr::AgoreKitHandler::initWithVendorKeyAndSignKey("0123456789abcdef0123456789abcdef",
                                                                       "fedcba9876543210fedcba9876543210", env);
        s->handler->setDelegate(s->owner);
        s->handler->setClientRole(1);
        s->handler->setVideoProfile(20);  // 320x240, turned upright by the session
        s->handler->initAgoraKit();
        return s;
    }
    bool join(MediaSessionRelaySide& s, const std::string& key) {
        s.handler->setChannelKey(key);
        s.handler->joinChannelWithChannelNameAndSuccess(kMediaLesson, nullptr);
        return s.owner->waitFor("joinSuccess");
    }

    std::unique_ptr<MediaSessionRelaySide> teacher_, student_;
};

TEST_F(MediaSessionRelayTest, TeacherHearsTheStudentJoinAndSeesTheStudentsCameraInTheBoundView) {
    teacher_ = side("10001", 1, kMediaTeacherUid, "王老师", 0);
    student_ = side("40001", 4, kMediaStudentUid, "小明", 440);
    ASSERT_TRUE(join(*teacher_, channelKey("teacher01", "10001"))) << teacher_->owner->dump();
    teacher_->handler->setVideoRemoteWithUid(teacher_->view, static_cast<std::int64_t>(kMediaStudentUid));

    ASSERT_TRUE(join(*student_, channelKey("student01", "40001"))) << student_->owner->dump();
    student_->handler->setVideoLocalWithUid(student_->view, 0);
    EXPECT_TRUE(teacher_->owner->waitFor("joined " + std::to_string(kMediaStudentUid))) << teacher_->owner->dump();
    EXPECT_TRUE(student_->owner->waitFor("joined " + std::to_string(kMediaTeacherUid))) << student_->owner->dump();

    ASSERT_TRUE(teacher_->owner->waitFor("firstRemote " + std::to_string(kMediaStudentUid))) << teacher_->owner->dump();
    pf::testing::runFor(0.5);  // past the first key frame's coarseness
    auto image = teacher_->view->layer()->contents();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 240);
    EXPECT_EQ(image->pixelHeight(), 320);
    // The student's card, not the teacher's own: its field colour is the student's name's.
    const ui::Color field = pf::mediaTestCardColor("小明");
    const auto corner = image->rgbaAtPixel(8, 8);
    EXPECT_NEAR(corner[0], field.r * 255, 24);
    EXPECT_NEAR(corner[1], field.g * 255, 24);
    EXPECT_NEAR(corner[2], field.b * 255, 24);

    // The student leaves: the teacher's owner hears it went on its own.
    student_->handler->leaveChannel();
    EXPECT_TRUE(teacher_->owner->waitFor("offline " + std::to_string(kMediaStudentUid) + " " +
                                         std::to_string(pf::kMediaOfflineQuit)))
        << teacher_->owner->dump();
}

TEST_F(MediaSessionRelayTest, AnExpiredKeyTellsTheOwnerItIsOutOfDateAndDoesNotJoin) {
    student_ = side("40001", 4, kMediaStudentUid, "小明", 440);
    const std::string stale = channelKey("student01", "40001", kMediaLesson, 0.001);
    student_->handler->setChannelKey(stale);
    student_->handler->joinChannelWithChannelNameAndSuccess(kMediaLesson, nullptr);
    EXPECT_TRUE(student_->owner->waitFor("keyOutOfDate")) << student_->owner->dump();
    EXPECT_FALSE(student_->owner->has("joinSuccess"));
    EXPECT_TRUE(relay_->members(kMediaLesson).empty());
}

}  // namespace
