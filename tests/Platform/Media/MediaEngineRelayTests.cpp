// Two engines, a teacher's and a student's, in one lesson's media channel through the
// sandbox's relay: members, video that decodes to the sender's picture, mutes, volumes,
// leaving, refused keys, hostile datagrams and a dropped member's rejoin; with a microphone
// (a fake one, and a sound server's source) the lesson sends what it hears.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <cstdlib>
#include <mutex>

#include "Platform/Media/FakeMicrophone.h"
#include "Platform/Media/MediaTestCard.h"
#include "Platform/Shell/PulseAudioServer.h"
#include "Platform/Media/MediaCodecs.h"
#include "Platform/Media/MediaWire.h"
#include "Platform/Media/MediaRelayFixture.h"

#include <fstream>
#include "Platform/UI/Layer.h"
#include "Platform/UI/View.h"

namespace {

using namespace mediatest;

struct MediaSide {
    std::shared_ptr<MediaEventLog> log = std::make_shared<MediaEventLog>();
    std::shared_ptr<pf::MediaEngine> engine;
    std::shared_ptr<ui::View> remoteView = ui::View::create({0, 0, 160, 120});
    std::shared_ptr<ui::View> localView = ui::View::create({0, 0, 160, 120});
};

class MediaTwoEngines : public MediaRelayTest {
protected:
    std::unique_ptr<MediaSide> side(const std::string& name, double tone = 440) {
        auto s = std::make_unique<MediaSide>();
        s->engine = pf::MediaEngine::create(engineOptions(name, tone), s->log);
        s->engine->enableAudioVolumeIndicationSmooth(200, 3);
        return s;
    }
    bool join(MediaSide& s, const std::string& key, std::uint64_t uid) {
        if (s.engine->joinChannelByKey(key, kMediaLesson, "", uid, nullptr) != 0) return false;
        return s.log->waitFor("joined " + std::string(kMediaLesson) + " " + std::to_string(uid));
    }
    void bothJoined() {
        teacher_ = side("王老师", 0);
        student_ = side("小明");
        ASSERT_TRUE(join(*teacher_, channelKey("teacher01", "10001"), kMediaTeacherUid)) << teacher_->log->dump();
        ASSERT_TRUE(join(*student_, channelKey("student01", "40001"), kMediaStudentUid)) << student_->log->dump();
        ASSERT_TRUE(teacher_->log->waitFor("peerJoined 640001")) << teacher_->log->dump();
        ASSERT_TRUE(student_->log->waitFor("peerJoined 610001")) << student_->log->dump();
    }
    void TearDown() override {
        teacher_.reset();
        student_.reset();
        MediaRelayTest::TearDown();
    }
    bool volumeOf(MediaSide& s, std::uint64_t uid, const std::function<bool(int)>& test) {
        const int before = s.log->volumeReports;
        // Two fresh reports, so that the one in flight before the change does not count.
        return pf::testing::runUntil([&] {
            auto found = s.log->volumes.find(uid);
            return s.log->volumeReports >= before + 2 && found != s.log->volumes.end() && test(found->second);
        });
    }
    std::unique_ptr<MediaSide> teacher_, student_;
};

bool mediaNear(std::array<std::uint8_t, 4> got, ui::Color want, int tolerance) {
    const int r = static_cast<int>(std::lround(want.r * 255)), g = static_cast<int>(std::lround(want.g * 255)),
              b = static_cast<int>(std::lround(want.b * 255));
    return std::abs(got[0] - r) <= tolerance && std::abs(got[1] - g) <= tolerance && std::abs(got[2] - b) <= tolerance;
}

TEST_F(MediaTwoEngines, StudentCardReachesTheTeacherAndDecodes) {
    bothJoined();
    student_->engine->enableVideo();
    student_->engine->setupLocalVideo({student_->localView, pf::kMediaRenderModeHidden, 0});
    teacher_->engine->setupRemoteVideo({teacher_->remoteView, pf::kMediaRenderModeHidden, kMediaStudentUid});
    ASSERT_TRUE(teacher_->log->waitFor("firstFrame 640001")) << teacher_->log->dump();
    EXPECT_TRUE(teacher_->log->has("firstDecoded 640001 320x240"));
    EXPECT_TRUE(student_->log->has("firstLocalFrame"));
    // A few frames on, the picture is past the first key frame's coarseness.
    pf::testing::runFor(0.5);
    auto image = teacher_->remoteView->layer()->contents();
    ASSERT_TRUE(image);
    ASSERT_EQ(image->pixelWidth(), 320);
    ASSERT_EQ(image->pixelHeight(), 240);
    std::ofstream(pf::testing::outputDirectory() + "/media_student_card_at_teacher.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(image->pngData().data()), static_cast<std::streamsize>(image->pngData().size()));
    // The card's field in the corners, the dark clock band at the bottom, the white name
    // in the middle of its row.
    const ui::Color field = pf::mediaTestCardColor("小明");
    EXPECT_TRUE(mediaNear(image->rgbaAtPixel(8, 8), field, 24));
    EXPECT_TRUE(mediaNear(image->rgbaAtPixel(311, 150), field, 24));
    EXPECT_TRUE(mediaNear(image->rgbaAtPixel(8, 230), ui::Color::white(0.1), 24));
    int light = 0;
    for (int x = 60; x < 260; ++x) light += image->rgbaAtPixel(x, 90)[0] > 200 && image->rgbaAtPixel(x, 90)[2] > 200;
    EXPECT_GT(light, 5) << "no name text on the card";
    // The local view shows the undecoded card.
    auto local = student_->localView->layer()->contents();
    ASSERT_TRUE(local);
    EXPECT_TRUE(mediaNear(local->rgbaAtPixel(8, 8), field, 2));
}

TEST_F(MediaTwoEngines, MutesVideoOffAndVolumes) {
    bothJoined();
    // The student sends a tone, the teacher silence.
    EXPECT_TRUE(volumeOf(*teacher_, kMediaStudentUid, [](int v) { return v > 40; }));
    EXPECT_TRUE(volumeOf(*student_, kMediaTeacherUid, [](int v) { return v == 0; }));

    // The student mutes the microphone: the teacher hears of it, and the volume falls.
    ASSERT_EQ(student_->engine->muteLocalAudioStream(true), 0);
    EXPECT_TRUE(teacher_->log->waitFor("audioMuted 1 640001")) << teacher_->log->dump();
    EXPECT_TRUE(volumeOf(*teacher_, kMediaStudentUid, [](int v) { return v == 0; }));
    student_->engine->muteLocalAudioStream(false);
    EXPECT_TRUE(teacher_->log->waitFor("audioMuted 0 640001"));
    EXPECT_TRUE(volumeOf(*teacher_, kMediaStudentUid, [](int v) { return v > 40; }));

    // The teacher mutes the student's audio on its side only.
    teacher_->engine->muteRemoteAudioStream(kMediaStudentUid, true);
    EXPECT_TRUE(volumeOf(*teacher_, kMediaStudentUid, [](int v) { return v == 0; }));
    teacher_->engine->muteRemoteAudioStream(kMediaStudentUid, false);
    EXPECT_TRUE(volumeOf(*teacher_, kMediaStudentUid, [](int v) { return v > 40; }));

    // Video off and on.
    student_->engine->muteLocalVideoStream(true);
    EXPECT_TRUE(teacher_->log->waitFor("videoMuted 1 640001"));
    student_->engine->muteLocalVideoStream(false);
    EXPECT_TRUE(teacher_->log->waitFor("videoMuted 0 640001"));
}

TEST_F(MediaTwoEngines, WithAMicrophoneTheLessonSendsWhatItHears) {
    auto mic = std::make_shared<mictest::FakeMicrophone>(true);
    mictest::SharedMicrophone shared(mic);
    mic->amplitude = 0;
    bothJoined();
    EXPECT_EQ(mic->starts, 1);
    // The student's source is a tone, but the microphone hears silence, then a sine.
    EXPECT_TRUE(volumeOf(*teacher_, kMediaStudentUid, [](int v) { return v == 0; }));
    EXPECT_TRUE(volumeOf(*student_, 0, [](int v) { return v == 0; }));
    mic->amplitude = 0.5;
    EXPECT_TRUE(volumeOf(*teacher_, kMediaStudentUid, [](int v) { return v > 40; }));
    EXPECT_TRUE(volumeOf(*student_, 0, [](int v) { return v > 40; }));
    // Leaving the channel lets the microphone go.
    student_->engine->leaveChannel();
    teacher_->engine->leaveChannel();
    EXPECT_TRUE(pf::testing::runUntil([&] { return mic->stops == 1; })) << "the microphone stays open";
    // So does a join the relay refuses.
    ASSERT_EQ(student_->engine->joinChannelByKey("not-a-key-the-server-issued", kMediaLesson, "", kMediaStudentUid, nullptr), 0);
    EXPECT_EQ(mic->starts, 2);
    EXPECT_TRUE(student_->log->waitFor("error 110")) << student_->log->dump();
    EXPECT_TRUE(pf::testing::runUntil([&] { return mic->stops == 2; })) << "the microphone stays open";
}

// A sound server hands its source's sound over a second at a time: every frame of it is
// sent, at the pace it was heard, so the other side plays the tone nearly all the time and
// hears none of it lost.
TEST_F(MediaTwoEngines, AMicrophoneThatDeliversInBurstsIsHeardNearlyAllTheTime) {
    auto mic = std::make_shared<mictest::FakeMicrophone>(true, 1.0);
    mictest::SharedMicrophone shared(mic);
    bothJoined();
    struct Heard {
        std::mutex mutex;
        std::size_t loud = 0, all = 0;
    };
    auto heard = std::make_shared<Heard>();
    teacher_->engine->setPlaybackSink([heard](const std::int16_t* samples, std::size_t count) {
        // In 10 ms windows (a frame is two).
        std::lock_guard<std::mutex> lock(heard->mutex);
        for (std::size_t from = 0; from + 480 <= count; from += 480) {
            double sum = 0;
            for (std::size_t i = from; i < from + 480; ++i) sum += static_cast<double>(samples[i]) * samples[i];
            heard->loud += std::sqrt(sum / 480) / 32768.0 > 0.1;
            ++heard->all;
        }
    });
    // The first second's burst is on its way; then six seconds are counted.
    pf::testing::runFor(1.5);
    {
        std::lock_guard<std::mutex> lock(heard->mutex);
        heard->loud = heard->all = 0;
    }
    teacher_->log->lostPercent.clear();
    const int reports = teacher_->log->qualityReports;
    pf::testing::runFor(6);
    std::lock_guard<std::mutex> lock(heard->mutex);
    EXPECT_GT(heard->loud, 6 * 100 * 85 / 100) << "of " << heard->all << " windows";
    // Nothing was lost on the loopback: the keep-alives between are none of the sound.
    EXPECT_GT(teacher_->log->qualityReports, reports);
    EXPECT_EQ(teacher_->log->lostPercent[kMediaStudentUid], 0);
}

TEST_F(MediaTwoEngines, OnASoundServerTheLessonFollowsItsSource) {
    pulsetest::PulseMicrophone pulse;
    if (!pulse.server().running()) GTEST_SKIP() << "no sound server: " << pulse.server().whyNot();
    ASSERT_TRUE(pulse.microphone()) << pulse.whyNot();
    bothJoined();
    EXPECT_TRUE(volumeOf(*teacher_, kMediaStudentUid, [](int v) { return v > 40; }));
    ASSERT_TRUE(pulse.server().setDefaultSource(pulsetest::kQuietSource));
    EXPECT_TRUE(volumeOf(*teacher_, kMediaStudentUid, [](int v) { return v == 0; }));
    student_.reset();
    teacher_.reset();
}

TEST_F(MediaTwoEngines, LeaveIsHeardAsQuit) {
    bothJoined();
    ASSERT_EQ(student_->engine->leaveChannel(), 0);
    EXPECT_TRUE(student_->log->waitFor("left"));
    EXPECT_TRUE(teacher_->log->waitFor("offline 640001 0")) << teacher_->log->dump();
    EXPECT_TRUE(pf::testing::runUntil([&] { return relay_->members(kMediaLesson).size() == 1; }));
    // The same engine may join again.
    EXPECT_TRUE(join(*student_, channelKey("student01", "40001"), kMediaStudentUid));
    EXPECT_TRUE(pf::testing::runUntil([&] {
        return std::count(teacher_->log->lines.begin(), teacher_->log->lines.end(), "peerJoined 640001") == 2;
    }));
}

TEST_F(MediaTwoEngines, DroppedMemberRejoins) {
    bothJoined();
    relay_->dropMember(kMediaLesson, kMediaStudentUid);
    EXPECT_TRUE(teacher_->log->waitFor("offline 640001 1")) << teacher_->log->dump();
    EXPECT_TRUE(student_->log->waitFor("lost")) << student_->log->dump();
    EXPECT_TRUE(student_->log->waitFor("rejoined CR1004 640001")) << student_->log->dump();
    EXPECT_TRUE(pf::testing::runUntil([&] {
        return std::count(teacher_->log->lines.begin(), teacher_->log->lines.end(), "peerJoined 640001") == 2;
    }));
}

TEST_F(MediaTwoEngines, RefusedJoins) {
    struct Case {
        const char* name;
        std::function<std::string()> key;
        std::uint64_t uid;
        const char* channel;
        int immediate;
        const char* event;
    };
    const std::vector<Case> cases = {
        {"unknown key", [] { return std::string("not-a-key-the-server-issued"); }, kMediaStudentUid, kMediaLesson, 0,
         "error 110"},
        {"another member's key", [&] { return channelKey("teacher01", "10001"); }, kMediaStudentUid, kMediaLesson, 0,
         "error 110"},
        {"another lesson's key", [&] { return channelKey("student01", "40001", "CR1001"); }, kMediaStudentUid,
         kMediaLesson, 0, "error 110"},
        {"the key of another lesson's teacher for his own lesson", [&] { return channelKey("multi01", "10002", "CR1008"); },
         610002, kMediaLesson, 0, "error 110"},
        {"expired key", [&] { return channelKey("student01", "40001", kMediaLesson, 0.001); }, kMediaStudentUid,
         kMediaLesson, 0, "error 109"},
        {"empty key", [] { return std::string(); }, kMediaStudentUid, kMediaLesson, pf::kMediaResultInvalidArgument, ""},
        {"bad channel name", [] { return std::string("k"); }, kMediaStudentUid, "CR 1004/..", pf::kMediaResultInvalidArgument,
         ""},
        {"uid zero", [] { return std::string("k"); }, 0, kMediaLesson, pf::kMediaResultInvalidArgument, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = side("小明");
        const std::string key = c.key();
        ASSERT_EQ(s->engine->joinChannelByKey(key, c.channel, "", c.uid, nullptr), c.immediate);
        if (*c.event) {
            EXPECT_TRUE(s->log->waitFor(c.event)) << s->log->dump();
            EXPECT_FALSE(s->engine->isInChannel());
            EXPECT_FALSE(s->log->has("joined CR1004 640001"));
        }
        server_->setTokenLifetime(7200);
    }
    EXPECT_TRUE(relay_->members(kMediaLesson).empty());
}

// A raw socket that speaks the wire.
class MediaRawSocket {
public:
    explicit MediaRawSocket(int port) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        addr_.sin_family = AF_INET;
        addr_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr_.sin_port = htons(static_cast<std::uint16_t>(port));
    }
    ~MediaRawSocket() { ::close(fd_); }
    void send(const std::vector<std::uint8_t>& bytes) {
        ::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&addr_), sizeof addr_);
    }
    // The next datagram the relay sent here, if one has come.
    std::optional<pf::MediaPacket> receive() {
        std::uint8_t buffer[2048];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0) return std::nullopt;
        return pf::MediaWire::parse(buffer, static_cast<std::size_t>(n));
    }

private:
    int fd_;
    sockaddr_in addr_{};
};

TEST_F(MediaTwoEngines, HostileDatagramsAreDropped) {
    bothJoined();
    student_->engine->enableVideo();
    teacher_->engine->setupRemoteVideo({teacher_->remoteView, pf::kMediaRenderModeHidden, kMediaStudentUid});
    ASSERT_TRUE(teacher_->log->waitFor("firstFrame 640001"));

    MediaRawSocket attacker(relay_->port());
    pf::MediaPacket media;
    media.type = pf::MediaPacketType::Media;
    media.sequence = 1000000;
    media.chunk.kind = pf::MediaKind::Audio;
    media.chunk.data.assign(40, 0xfc);
    auto valid = pf::MediaWire::encode(media);
    ASSERT_FALSE(valid.empty());
    const std::uint64_t before = relay_->droppedCount();
    std::vector<std::vector<std::uint8_t>> hostile = {
        {},                                                    // nothing
        {'K', 'M', 1},                                         // truncated header
        std::vector<std::uint8_t>(valid.begin(), valid.begin() + 20),  // truncated chunk
        std::vector<std::uint8_t>(1500, 0x41),                 // oversize
        valid,                                                 // unbound sender, session 0
    };
    // A relay-to-engine datagram naming the teacher, sent to the relay.
    pf::MediaPacket forged = media;
    forged.type = pf::MediaPacketType::MediaFrom;
    forged.uid = static_cast<std::uint32_t>(kMediaTeacherUid);
    hostile.push_back(pf::MediaWire::encode(forged));
    // Guessed sessions from an address that never joined.
    for (std::uint64_t guess : {1ull, 0xffffffffffffffffull}) {
        pf::MediaPacket p = media;
        p.session = guess;
        hostile.push_back(pf::MediaWire::encode(p));
    }
    // A join that claims the teacher's uid with the student's key.
    pf::MediaPacket join;
    join.type = pf::MediaPacketType::Join;
    join.uid = static_cast<std::uint32_t>(kMediaTeacherUid);
    join.channel = kMediaLesson;
    join.key = channelKey("student01", "40001");
    hostile.push_back(pf::MediaWire::encode(join));
    for (auto& bytes : hostile) attacker.send(bytes);

    EXPECT_TRUE(pf::testing::runUntil([&] { return relay_->droppedCount() >= before + hostile.size() - 2; }));
    pf::testing::runFor(0.3);
    // Nobody joined or left, and the lesson goes on.
    EXPECT_EQ(relay_->members(kMediaLesson).size(), 2u);
    EXPECT_FALSE(teacher_->log->has("offline 610001 1"));
    EXPECT_FALSE(student_->log->has("offline 610001 1"));
    EXPECT_EQ(std::count(student_->log->lines.begin(), student_->log->lines.end(), "peerJoined 610001"), 1);
    EXPECT_TRUE(volumeOf(*teacher_, kMediaStudentUid, [](int v) { return v > 40; }));
}

// A member that joins again from another address (an app started afresh while the relay
// still knew the old one) numbers its voice from the start: the other side hears it, though
// its numbers are below the ones the old stream reached.
TEST_F(MediaTwoEngines, AMemberJoinedAgainFromAnotherAddressIsHeardFromItsFirstFrame) {
    teacher_ = side("王老师", 0);
    ASSERT_TRUE(join(*teacher_, channelKey("teacher01", "10001"), kMediaTeacherUid)) << teacher_->log->dump();
    auto loud = std::make_shared<std::atomic<int>>(0);
    teacher_->engine->setPlaybackSink([loud](const std::int16_t* samples, std::size_t count) {
        if (pf::mediaVolumeOf(samples, count) > 40) ++*loud;
    });
    auto encoder = pf::OpusVoiceEncoder::create();
    ASSERT_TRUE(encoder);
    std::vector<std::vector<std::uint8_t>> tone;
    std::int16_t pcm[pf::kMediaAudioFrameSamples];
    for (int k = 0, at = 0; k < 100; ++k) {
        for (auto& v : pcm) v = static_cast<std::int16_t>(std::lround(9000 * std::sin(2 * std::numbers::pi * 440 * at++ / pf::kMediaAudioRate)));
        tone.push_back(encoder->encode(pcm));
    }
    const std::string key = channelKey("student01", "40001");
    // Joins from a socket of its own and sends `frames` of the tone, numbered from 1.
    auto speak = [&](MediaRawSocket& member, int frames) {
        pf::MediaPacket p;
        p.type = pf::MediaPacketType::Join;
        p.sequence = 1;
        p.uid = static_cast<std::uint32_t>(kMediaStudentUid);
        p.channel = kMediaLesson;
        p.key = key;
        member.send(pf::MediaWire::encode(p));
        std::uint64_t session = 0;
        if (!pf::testing::runUntil([&] {
                auto answer = member.receive();
                if (answer && answer->type == pf::MediaPacketType::JoinAccepted) session = answer->session;
                return session != 0;
            }))
            return false;
        for (int k = 0; k < frames; ++k) {
            pf::MediaPacket m;
            m.type = pf::MediaPacketType::Media;
            m.session = session;
            m.sequence = static_cast<std::uint32_t>(k + 2);
            m.chunk.kind = pf::MediaKind::Audio;
            m.chunk.frameId = static_cast<std::uint32_t>(k + 1);
            m.chunk.timestampMs = static_cast<std::uint32_t>(k * 20);
            m.chunk.data = tone[static_cast<std::size_t>(k)];
            member.send(pf::MediaWire::encode(m));
        }
        return true;
    };
    MediaRawSocket first(relay_->port()), again(relay_->port());
    ASSERT_TRUE(speak(first, 100));
    ASSERT_TRUE(pf::testing::runUntil([&] { return *loud >= 80; })) << *loud;
    const int before = *loud;
    ASSERT_TRUE(speak(again, 60));
    EXPECT_TRUE(pf::testing::runUntil([&] { return *loud >= before + 50; })) << *loud - before << " of 60 heard";
    EXPECT_EQ(relay_->members(kMediaLesson).size(), 2u);
}

}  // namespace
