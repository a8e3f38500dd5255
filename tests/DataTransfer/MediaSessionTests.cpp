// The media session over an engine stand-in that writes its calls down and whose events
// the test raises: configuration, the join and its report, mutes, the audio route, the
// event-to-owner table with its records, errors and the quality throttle.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/DAL/GlobalDbHelper.h"
#include "BaseDatas/Model/KVRLogModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "DataTransfer/AgoreKitHandler.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Media/AudioSession.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/View.h"

namespace {

using nlohmann::json;

class MediaScriptedEngine : public pf::MediaEngine {
public:
    void setDelegate(std::weak_ptr<pf::MediaEngineDelegate>) override {}
    void setSource(pf::MediaSourceOptions s) override { calls.push_back("source " + s.displayName); }
    int joinChannelByKey(const std::string& key, const std::string& channel, const std::string&, std::uint64_t uid,
                         JoinCompletion done) override {
        calls.push_back("join " + key + " " + channel + " " + std::to_string(uid));
        joined = std::move(done);
        return joinResult;
    }
    int leaveChannel() override { return note("leave"); }
    bool isInChannel() const override { return false; }
    int setClientRoleWithKey(int role, const std::string&) override { return note("role " + std::to_string(role)); }
    int setVideoProfileSwapWidthAndHeight(int p, bool swap) override {
        return note("profile " + std::to_string(p) + (swap ? " swapped" : ""));
    }
    int enableDualStreamMode(bool on) override { return note(std::string("dual ") + (on ? "on" : "off")); }
    int enableVideo() override { return note("enableVideo"); }
    int disableVideo() override { return note("disableVideo"); }
    int startPreview() override { return note("preview"); }
    int stopPreview() override { return note("stopPreview"); }
    int setupLocalVideo(const pf::MediaVideoCanvas& c) override {
        return note("local " + std::to_string(c.uid) + " mode " + std::to_string(c.renderMode));
    }
    int setupRemoteVideo(const pf::MediaVideoCanvas& c) override {
        return note("remote " + std::to_string(c.uid) + " mode " + std::to_string(c.renderMode));
    }
    int enableAudioVolumeIndicationSmooth(int, int) override { return 0; }
    int muteLocalAudioStream(bool m) override {
        note(std::string("muteLocalAudio ") + (m ? "1" : "0"));
        return muteResult;
    }
    int muteRemoteAudioStream(std::uint64_t uid, bool m) override {
        return note("muteRemoteAudio " + std::to_string(uid) + (m ? " 1" : " 0"));
    }
    int muteLocalVideoStream(bool m) override { return note(std::string("muteLocalVideo ") + (m ? "1" : "0")); }
    int muteRemoteVideoStream(std::uint64_t uid, bool m) override {
        return note("muteRemoteVideo " + std::to_string(uid) + (m ? " 1" : " 0"));
    }
    int stopPlayingStream() override { return note("stopPlaying"); }
    int setEnableSpeakerphone(bool on) override {
        speaker = on;
        return note(std::string("speaker ") + (on ? "on" : "off"));
    }
    bool isSpeakerphoneEnabled() const override { return speaker; }
    int startAudioRecording(const std::string& p) override { return note("record " + p) - 3; }
    int stopAudioRecording() override { return note("stopRecord"); }
    int startRecordingService(const std::string& k) override { return note("service " + k); }
    int stopRecordingService(const std::string& k) override { return note("stopService " + k); }
    int enableLastmileTest() override { return note("lastmile on"); }
    int disableLastmileTest() override { return note("lastmile off"); }
    void setPlaybackSink(std::function<void(const std::int16_t*, std::size_t)>) override {}

    int note(const std::string& call) {
        calls.push_back(call);
        return 0;
    }
    bool called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }

    std::vector<std::string> calls;
    JoinCompletion joined;
    int joinResult = 0, muteResult = 0;
    bool speaker = true;
};

class MediaOwner : public kvr::AgoraSessionDelegate {
public:
    void sessionDidJoinSuccess() override { add("joinSuccess"); }
    void sessionDidJoinFail() override { add("joinFail"); }
    void sessionDidJoinedOfUidElapsed(std::uint64_t uid, std::int64_t e) override {
        add("joined " + std::to_string(uid) + " " + std::to_string(e));
    }
    void sessionDidOfflineOfUidReason(std::uint64_t uid, std::uint64_t r) override {
        add("offline " + std::to_string(uid) + " " + std::to_string(r));
    }
    void sessionDidRejoinChannelWithUidElapsed(const std::string& c, std::uint64_t uid, std::int64_t) override {
        add("rejoined " + c + " " + std::to_string(uid));
    }
    void sessionConnectionDidLost() override { add("lost"); }
    void sessionDidOccurError(std::int64_t code) override { add("error " + std::to_string(code)); }
    void sessionIsNotAllowSpeakWithStatus(bool m) override { add(std::string("notAllowSpeak ") + (m ? "1" : "0")); }
    void sessionChannelKeyOutOfDate() override { add("keyOutOfDate"); }
    void seesionMicroPhoneDeny() override { add("microphoneDenied"); }
    void sessionRecieveFirstLocalVideoFrame() override { add("firstLocal"); }
    void sessionRecieveFirstRemoteVideoFrameByUid(std::int64_t uid) override { add("firstRemote " + std::to_string(uid)); }
    void sessionRecieveVideoMutedByUid(bool m, std::int64_t uid) override {
        // What the log held when the owner heard it: the record comes after.
        add(std::string("videoMuted ") + (m ? "1 " : "0 ") + std::to_string(uid) + " records " +
            std::to_string(recordCount ? recordCount() : 0));
    }
    void add(const std::string& l) { heard.push_back(l); }
    std::vector<std::string> heard;
    std::function<std::size_t()> recordCount;
};

class MediaSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        ASSERT_TRUE(pf::AppFolders::setHome(pf::testing::freshDirectory(std::string("DataTransfer/") +
                                                                         info->test_suite_name() + "." + info->name())));
        auto db = kvr::GlobalDbHelper::sharedGlobalDbHelper();
        ASSERT_TRUE(db->initWithPublicDb());
        ASSERT_TRUE(db->initWithOutRoleDb());
        kvr::LogService::resetSharedLogService();
        kvr::LogService::removeAllDataFromDB();
        pf::AudioSession::sharedInstance().reset();
        pf::Permissions::reset();
        user_ = kvr::UserModel::create();
        user_->setUid("40001");
        user_->setRole(4);
        user_->setAgoraUId(640001);
        user_->setNickname("小明");
        fresh();
    }
    void TearDown() override {
        handler_.reset();
        pf::RunLoop::main().reset();
        pf::AudioSession::sharedInstance().reset();
        pf::Permissions::reset();
    }
    void fresh(std::int64_t role = 2) {
        engine_ = std::make_shared<MediaScriptedEngine>();
        owner_ = std::make_shared<MediaOwner>();
        owner_->recordCount = [this] { return records().size(); };
        kvr::MediaSessionEnvironment env;
        env.makeEngine = [this](const std::string&, std::weak_ptr<pf::MediaEngineDelegate>) { return engine_; };
        env.currentUser = [this] { return user_; };
        handler_ = kvr::AgoreKitHandler::initWithVendorKeyAndSignKey("0123456789abcdef0123456789abcdef",
                                                                     "fedcba9876543210fedcba9876543210", env);
        handler_->setDelegate(owner_);
        handler_->setClientRole(role);
        handler_->setVideoProfile(20);
        handler_->initAgoraKit();
        handler_->setChannelKey("channel-key-1");
        handler_->setRecordingKey("recording-key-1");
    }
    void joined() {
        handler_->joinChannelWithChannelNameAndSuccess("CR1004", nullptr);
        ASSERT_TRUE(engine_->joined);
        engine_->joined("CR1004", 640001, 12);
    }
    // The media module's records, oldest first, as "keyword|text|extra".
    std::vector<std::string> records() {
        std::vector<std::string> out;
        for (auto& row : kvr::LogService::getLocalLogWithLevelModuleType(1, 13)) {
            std::string data = row->data().value_or("");
            out.insert(out.begin(), row->keyword().value_or("") + "|" + row->content().value_or("") + "|" + data);
        }
        return out;
    }
    std::string lastRecord() {
        auto all = records();
        return all.empty() ? "" : all.back();
    }

    std::shared_ptr<kvr::UserModel> user_;
    std::shared_ptr<MediaScriptedEngine> engine_;
    std::shared_ptr<MediaOwner> owner_;
    std::shared_ptr<kvr::AgoreKitHandler> handler_;
};

TEST_F(MediaSessionTest, EngineSetUpByRole) {
    // A student: no preview; portrait profile, dual stream, role 2; one creation record
    // without a lesson id, and the quality log armed.
    EXPECT_FALSE(engine_->called("preview"));
    EXPECT_TRUE(engine_->called("dual on"));
    EXPECT_TRUE(engine_->called("profile 20 swapped"));
    EXPECT_TRUE(engine_->called("role 2"));
    EXPECT_TRUE(engine_->called("source 小明"));
    EXPECT_EQ(records(), std::vector<std::string>{"initAgoraKit|初始化媒体实例|"});
    EXPECT_TRUE(handler_->isLogAudioQuality());
    fresh(1);
    EXPECT_TRUE(handler_->isBroadcaster());
    EXPECT_TRUE(engine_->called("preview"));
    EXPECT_TRUE(engine_->called("role 1"));
}

TEST_F(MediaSessionTest, JoinReportsAndRecords) {
    handler_->setIsNotAllowSpeak(true);
    // A local unmute before the join does not change what the join reports.
    handler_->setSilentLocal(false);
    owner_->heard.clear();
    bool ran = false;
    handler_->joinChannelWithChannelNameAndSuccess("CR1004", [&] {
        ran = true;
        owner_->add("success");
    });
    EXPECT_TRUE(engine_->called("join channel-key-1 CR1004 640001"));
    EXPECT_FALSE(ran);
    engine_->joined("CR1004", 640001, 12);
    EXPECT_EQ(owner_->heard, (std::vector<std::string>{"success", "joinSuccess", "notAllowSpeak 1"}));
    auto all = records();
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[all.size() - 2], R"(join|媒体加入成功|{"courseId":"CR1004"})");
    EXPECT_EQ(all.back(), R"(joinChannelSuccess|是否静音状态:是|{"courseId":"CR1004"})");
    // No record carries a key or the certificate.
    for (auto& r : all) {
        EXPECT_EQ(r.find("channel-key-1"), std::string::npos) << r;
        EXPECT_EQ(r.find("0123456789abcdef"), std::string::npos) << r;
        EXPECT_EQ(r.find("fedcba98"), std::string::npos) << r;
    }
    handler_->leaveChannel();
    EXPECT_TRUE(engine_->called("leave"));
    EXPECT_EQ(lastRecord(), R"(leaveChannel|退出频道|{"courseId":"CR1004"})");
}

TEST_F(MediaSessionTest, RefusedJoinOnlyFails) {
    engine_->joinResult = pf::kMediaResultInvalidArgument;
    const auto before = records().size();
    bool ran = false;
    handler_->joinChannelWithChannelNameAndSuccess("CR1004", [&] { ran = true; });
    EXPECT_EQ(owner_->heard, std::vector<std::string>{"joinFail"});
    EXPECT_EQ(records().size(), before);
    EXPECT_FALSE(ran);
}

TEST_F(MediaSessionTest, LoudspeakerFollowsTheRoute) {
    struct Case {
        const char* name;
        std::vector<pf::AudioSessionPort> outputs;
        const char* expected;  // the speaker call at the join, "" for none
    };
    const std::vector<Case> cases = {
        {"wired headphones", {{pf::kAudioSessionPortHeadphones, "h"}, {pf::kAudioSessionPortBuiltInSpeaker, "s"}},
         "speaker off"},
        {"bluetooth headset", {{pf::kAudioSessionPortBluetoothHFP, "b"}}, "speaker on"},
        {"receiver", {{pf::kAudioSessionPortBuiltInReceiver, "r"}}, "speaker on"},
        {"built-in speaker, headphones second",
         {{pf::kAudioSessionPortBuiltInSpeaker, "s"}, {pf::kAudioSessionPortHeadphones, "h"}}, "speaker on"},
        {"no outputs", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        pf::AudioSession::sharedInstance().setCurrentRouteOutputsReason(c.outputs, 0);
        joined();
        const bool any = std::any_of(engine_->calls.begin(), engine_->calls.end(),
                                     [](const std::string& s) { return s.rfind("speaker ", 0) == 0; });
        if (*c.expected)
            EXPECT_TRUE(engine_->called(c.expected));
        else
            EXPECT_FALSE(any);
    }
    // During the lesson: a headset plugged in, unplugged, then a category change.
    engine_->calls.clear();
    auto& session = pf::AudioSession::sharedInstance();
    session.setCurrentRouteOutputsReason({{pf::kAudioSessionPortHeadphones, "h"}},
                                         pf::kAudioSessionRouteChangeNewDeviceAvailable);
    session.setCurrentRouteOutputsReason({{pf::kAudioSessionPortBuiltInSpeaker, "s"}},
                                         pf::kAudioSessionRouteChangeOldDeviceUnavailable);
    session.setCurrentRouteOutputsReason({{pf::kAudioSessionPortBuiltInSpeaker, "s"}},
                                         pf::kAudioSessionRouteChangeCategoryChange);
    EXPECT_EQ(engine_->calls, (std::vector<std::string>{"speaker off", "speaker on"}));
    // Released: the route is no longer followed.
    handler_.reset();
    engine_->calls.clear();
    session.setCurrentRouteOutputsReason({}, pf::kAudioSessionRouteChangeNewDeviceAvailable);
    EXPECT_TRUE(engine_->calls.empty());
}

TEST_F(MediaSessionTest, LocalMuteAndControls) {
    joined();
    owner_->heard.clear();
    handler_->setSilentLocal(true);
    EXPECT_EQ(owner_->heard, std::vector<std::string>{"notAllowSpeak 1"});
    EXPECT_EQ(lastRecord(), R"(setSilentLocal|是否静音状态:是|{"courseId":"CR1004"})");
    EXPECT_FALSE(handler_->isNotAllowSpeak());
    // Refused by the engine: nothing reported, nothing recorded.
    engine_->muteResult = -1;
    const auto before = records().size();
    handler_->setSilentLocal(false);
    EXPECT_EQ(owner_->heard.size(), 1u);
    EXPECT_EQ(records().size(), before);

    auto view = ui::View::create({0, 0, 10, 10});
    engine_->calls.clear();
    handler_->setLoudSpeaker(true);
    handler_->setVedioSend(false);
    handler_->setVedioRecieveWithUid(false, 610001);
    handler_->setVideoRemoteWithUid(view, 610001);
    handler_->setVideoLocalWithUid(view, 640001);
    handler_->stopPlayVideoStream();
    EXPECT_EQ(engine_->calls,
              (std::vector<std::string>{"muteRemoteAudio 1 1", "muteLocalVideo 1", "muteRemoteVideo 610001 1",
                                        "enableVideo", "remote 610001 mode 1", "enableVideo", "local 640001 mode 1",
                                        "stopPlaying"}));
    EXPECT_EQ(handler_->vedioView(), view);
    EXPECT_EQ(handler_->startAudioRecord("a.wav"), -3);
    EXPECT_EQ(handler_->audioStartRecordingService("startRecord"), 0);
    EXPECT_TRUE(engine_->called("service recording-key-1"));
    EXPECT_EQ(lastRecord(), R"(startRecord|开起服务端录制|{"courseId":"CR1004"})");
    EXPECT_EQ(handler_->audiostopRecordingService("stopRecord"), 0);
    EXPECT_EQ(lastRecord(), R"(stopRecord|关闭服务端录制|{"courseId":"CR1004"})");
}

TEST_F(MediaSessionTest, EventsReachTheOwnerWithTheirRecords) {
    joined();
    struct Case {
        const char* name;
        std::function<void(pf::MediaEngineDelegate&)> raise;
        const char* heard;   // "" for nothing
        const char* record;  // "" for none
    };
    const std::vector<Case> cases = {
        {"remote joined", [](auto& e) { e.mediaEngineDidJoinedOfUid(610001, 35); }, "joined 610001 35",
         R"(join|媒体加入并通话成功|{"courseId":"CR1004","elapsed":35})"},
        {"remote offline", [](auto& e) { e.mediaEngineDidOfflineOfUid(610001, 1); }, "offline 610001 1",
         R"(off|通话断掉|{"courseId":"CR1004","reason":1})"},
        {"first local frame", [](auto& e) { e.mediaEngineFirstLocalVideoFrame({240, 320}, 5); }, "firstLocal", ""},
        {"first remote frame", [](auto& e) { e.mediaEngineFirstRemoteVideoFrame(610001, {240, 320}, 5); },
         "firstRemote 610001", ""},
        {"first remote frame decoded", [](auto& e) { e.mediaEngineFirstRemoteVideoDecoded(610001, {240, 320}, 5); },
         "", ""},
        {"rejoined", [](auto& e) { e.mediaEngineDidRejoinChannel("CR1004", 640001, 90); }, "rejoined CR1004 640001",
         R"(reconnect|媒体重连|{"channel":"CR1004","courseId":"CR1004","elapsed":90,"uid":640001})"},
        {"connection lost", [](auto& e) { e.mediaEngineConnectionDidLost(); }, "lost",
         R"(connect_off|与服务器链接断开|{"courseId":"CR1004"})"},
        {"other error", [](auto& e) { e.mediaEngineDidOccurError(17); }, "",
         R"(connectError|服务器链接出现错误|{"courseId":"CR1004","errorCode":17})"},
        {"key expired", [](auto& e) { e.mediaEngineDidOccurError(109); }, "keyOutOfDate",
         R"(connectError|服务器链接出现错误|{"courseId":"CR1004","errorCode":109})"},
        {"quality 3", [](auto& e) { e.mediaEngineAudioQualityOfUid(610001, 3, 10, 1); }, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        owner_->heard.clear();
        const auto before = records();
        c.raise(*handler_);
        EXPECT_EQ(owner_->heard, *c.heard ? std::vector<std::string>{c.heard} : std::vector<std::string>{});
        const auto after = records();
        if (*c.record) {
            ASSERT_EQ(after.size(), before.size() + 1);
            EXPECT_EQ(after.back(), c.record);
        } else {
            EXPECT_EQ(after.size(), before.size());
        }
    }
    // A video mute reaches the owner before its record is written.
    owner_->heard.clear();
    const auto count = records().size();
    handler_->mediaEngineDidVideoMuted(true, 610001);
    EXPECT_EQ(owner_->heard, std::vector<std::string>{"videoMuted 1 610001 records " + std::to_string(count)});
    EXPECT_EQ(lastRecord(), R"(didVideoMuted|Event of remote user video muted or unmuted|)"
                            R"({"VideoMuted":true,"courseId":"CR1004","uid":610001})");
    // An owner that is gone misses the event; the record is written all the same.
    owner_.reset();
    handler_->mediaEngineConnectionDidLost();
    EXPECT_EQ(lastRecord(), R"(connect_off|与服务器链接断开|{"courseId":"CR1004"})");
}

TEST_F(MediaSessionTest, MicrophoneErrorAsksThePermission) {
    joined();
    struct Case {
        const char* name;
        bool canAsk, granted;
        std::vector<std::string> heard;
        std::vector<std::string> records;  // after the error record
    };
    const std::vector<Case> cases = {
        {"granted", true, true, {"error 1002"}, {R"(connectError|麦克风有权限的通话引擎初始化失败|{"courseId":"CR1004"})"}},
        {"refused", true, false, {"microphoneDenied"}, {R"(connectError|没有麦克风权限|{"courseId":"CR1004"})"}},
        {"cannot ask", false, true, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pf::Permissions::reset();
        pf::Permissions::setAnswerOnRequest(pf::PermissionKind::Microphone, c.granted);
        pf::AudioSession::sharedInstance().setCanRequestRecordPermission(c.canAsk);
        owner_->heard.clear();
        const auto before = records().size();
        handler_->mediaEngineDidOccurError(1002);
        // The answer comes from another thread, and reaches the owner on the main queue.
        pf::testing::runUntil([&] { return owner_->heard.size() >= c.heard.size() && records().size() >= before + 1 + c.records.size(); }, 2);
        pf::testing::runFor(0.05);
        EXPECT_EQ(owner_->heard, c.heard);
        auto all = records();
        ASSERT_EQ(all.size(), before + 1 + c.records.size());
        EXPECT_EQ(all[before], R"(connectError|服务器链接出现错误|{"courseId":"CR1004","errorCode":1002})");
        for (std::size_t i = 0; i < c.records.size(); ++i) EXPECT_EQ(all[before + 1 + i], c.records[i]);
    }
}

TEST_F(MediaSessionTest, QualityRecordsAtMostEveryTwoSeconds) {
    pf::testing::VirtualClockScope clock;
    joined();
    auto qualities = [&] {
        auto all = records();
        return std::count_if(all.begin(), all.end(), [](const std::string& r) { return r.rfind("audioQuality|", 0) == 0; });
    };
    handler_->mediaEngineAudioQualityOfUid(610001, 4, 120, 7);
    EXPECT_EQ(lastRecord(), R"(audioQuality|通话质量|{"courseId":"CR1004","delay":120,"lost":7,"quality":4})");
    handler_->mediaEngineAudioQualityOfUid(610001, 6, 120, 7);
    EXPECT_EQ(qualities(), 1);
    pf::testing::runFor(1.9);
    handler_->mediaEngineAudioQualityOfUid(610001, 5, 120, 7);
    EXPECT_EQ(qualities(), 1);
    pf::testing::runFor(0.2);
    handler_->mediaEngineAudioQualityOfUid(610001, 5, 120, 7);
    EXPECT_EQ(qualities(), 2);
}

}  // namespace
