// The service's recording of a lesson's sound, through the sandbox's media relay: the
// teacher's engine starts and stops it with the lesson's recording key, the relay mixes the
// members' voices on the lesson's time line (from the class's start) into the lesson's
// voice file, and the lesson's play info then lists that file, which decodes to the
// student's tone. A key that is not the lesson's teacher's records nothing.

#include <cmath>

#include "Platform/Media/AudioFileDecoder.h"
#include "Platform/Media/MediaCodecs.h"
#include "Platform/Media/MediaRelayFixture.h"
#include "Platform/Testing/AudioTestingSupport.h"
#include "sandbox/lib/LessonVoiceRecording.h"

namespace {

using namespace mediatest;

constexpr const char* kRecordedLesson = "CR1005";  // not started: the test starts its class

class MediaRecordingService : public MediaRelayTest {
protected:
    struct Member {
        std::string token;
        json keys;
        std::shared_ptr<MediaEventLog> log = std::make_shared<MediaEventLog>();
        std::shared_ptr<pf::MediaEngine> engine;
    };
    std::unique_ptr<Member> member(const std::string& username, const std::string& uid, std::uint64_t mediaUid,
                                   double tone) {
        auto m = std::make_unique<Member>();
        m->token = signIn(username, uid);
        json fields = {{"courseId", kRecordedLesson},
                       {"agoraUId", 1},
                       {"sign", sandboxtest::md5(std::string(sandboxtest::kPrefix) + sandboxtest::kSecret)}};
        sandboxtest::Reply r = app("course/getdynamickey", plain(fields), m->token);
        EXPECT_EQ(r.code(), "0000000") << r.raw;
        if (r.code() != "0000000") return nullptr;
        m->keys = r.biz();
        m->engine = pf::MediaEngine::create(engineOptions(username, tone), m->log);
        if (m->engine->joinChannelByKey(m->keys.value("channelKey", ""), kRecordedLesson, "", mediaUid, nullptr) != 0)
            return nullptr;
        if (!m->log->waitFor("joined " + std::string(kRecordedLesson) + " " + std::to_string(mediaUid))) return nullptr;
        return m;
    }
    json voiceItems(const std::string& token) {
        sandboxtest::Reply r = app("course/getPlayInfo", plain({{"courseId", kRecordedLesson}}), token);
        EXPECT_EQ(r.code(), "0000000") << r.raw;
        json out = json::array();
        if (r.code() != "0000000") return out;
        for (const auto& item : r.biz().value("courseDataUrl", json::array()))
            if (item.value("type", 0) == 7) out.push_back(item);
        return out;
    }
    void classStatus(const std::string& token, int status) {
        sandboxtest::Reply r =
            app("course/classStatus", plain({{"courseId", kRecordedLesson}, {"status", status}}), token);
        ASSERT_EQ(r.code(), "0000000") << r.raw;
    }
};

TEST_F(MediaRecordingService, TheLessonsSoundBecomesItsVoiceFileInItsPlayInfo) {
    auto teacher = member("teacher01", "10001", kMediaTeacherUid, 0);
    ASSERT_TRUE(teacher);
    auto student = member("student01", "40001", kMediaStudentUid, 440);
    ASSERT_TRUE(student);
    ASSERT_TRUE(teacher->log->waitFor("peerJoined 640001")) << teacher->log->dump();
    ASSERT_NO_FATAL_FAILURE(classStatus(teacher->token, 1));

    // A key that is not the lesson's recording key records nothing, and the student's
    // recording key is none: the recording is the lesson's teacher's.
    EXPECT_EQ(teacher->engine->startRecordingService("not-the-key"), 0);
    EXPECT_EQ(student->engine->startRecordingService(student->keys.value("recordingKey", "")), 0);
    pf::testing::runFor(0.5);
    EXPECT_EQ(teacher->engine->stopRecordingService("not-the-key"), 0);
    EXPECT_EQ(student->engine->stopRecordingService(student->keys.value("recordingKey", "")), 0);
    pf::testing::runFor(0.5);
    EXPECT_EQ(relay_->recordingsWritten(), 0u);
    EXPECT_TRUE(voiceItems(teacher->token).empty());

    const std::string recordingKey = teacher->keys.value("recordingKey", "");
    ASSERT_FALSE(recordingKey.empty());
    ASSERT_EQ(teacher->engine->startRecordingService(recordingKey), 0);
    pf::testing::runFor(3);
    ASSERT_EQ(teacher->engine->stopRecordingService(recordingKey), 0);
    ASSERT_TRUE(pf::testing::runUntil([&] { return relay_->recordingsWritten() >= 1; }, 20));

    const json voices = voiceItems(student->token);
    ASSERT_EQ(voices.size(), 1u) << voices.dump();
    const std::string url = voices[0].value("url", "");
    EXPECT_NE(url.find("/static/playback/" + std::string(kRecordedLesson) + "/voice.mp4"), std::string::npos) << url;
    EXPECT_GT(voices[0].value("size", 0), 0);

    // Served, and read as the replay's player reads it: from the class's start (the tone's
    // first second after the start is silent, the recording began 1 s in) to the stop.
    std::string error;
    auto decoder = pf::AudioFileDecoder::open(url, &error);
    ASSERT_TRUE(decoder) << error;
    std::vector<std::int16_t> samples;
    while (!decoder->atEnd() && decoder->read(samples, 4800) > 0) {}
    const double seconds = static_cast<double>(samples.size()) / pf::AudioFileDecoder::kSampleRate;
    EXPECT_GT(seconds, 3.0);
    EXPECT_LT(seconds, 6.0);
    const std::size_t rate = pf::AudioFileDecoder::kSampleRate;
    EXPECT_LT(pf::testing::rmsLevel(samples, rate / 10, rate * 8 / 10), 0.01) << "sound before the recording began";
    EXPECT_GT(pf::testing::rmsLevel(samples, samples.size() - rate * 2, samples.size() - rate / 2), 0.05)
        << "the student's tone is missing";
}

TEST_F(MediaRecordingService, AContinuedClassRecordsOnTheSameTrackAndASecondStopAddsNothing) {
    auto teacher = member("teacher01", "10001", kMediaTeacherUid, 0);
    ASSERT_TRUE(teacher);
    auto student = member("student01", "40001", kMediaStudentUid, 440);
    ASSERT_TRUE(student);
    ASSERT_TRUE(teacher->log->waitFor("peerJoined 640001")) << teacher->log->dump();
    ASSERT_NO_FATAL_FAILURE(classStatus(teacher->token, 1));
    const std::string key = teacher->keys.value("recordingKey", "");
    ASSERT_EQ(teacher->engine->startRecordingService(key), 0);
    pf::testing::runFor(2);
    ASSERT_EQ(teacher->engine->stopRecordingService(key), 0);
    ASSERT_TRUE(pf::testing::runUntil([&] { return relay_->recordingsWritten() >= 1; }, 20));
    // A stop again (a second finish) writes nothing.
    ASSERT_EQ(teacher->engine->stopRecordingService(key), 0);
    pf::testing::runFor(1);
    EXPECT_EQ(relay_->recordingsWritten(), 1u);

    // The class goes on: the second part follows the first in the one file.
    ASSERT_EQ(teacher->engine->startRecordingService(key), 0);
    pf::testing::runFor(2);
    ASSERT_EQ(teacher->engine->stopRecordingService(key), 0);
    ASSERT_TRUE(pf::testing::runUntil([&] { return relay_->recordingsWritten() >= 2; }, 20));

    const json voices = voiceItems(teacher->token);
    ASSERT_EQ(voices.size(), 1u) << voices.dump();
    std::string error;
    auto decoder = pf::AudioFileDecoder::open(voices[0].value("url", ""), &error);
    ASSERT_TRUE(decoder) << error;
    std::vector<std::int16_t> samples;
    while (!decoder->atEnd() && decoder->read(samples, 4800) > 0) {}
    const std::size_t rate = pf::AudioFileDecoder::kSampleRate;
    EXPECT_GT(samples.size(), rate * 5);
    // The first part's tone is still there.
    EXPECT_GT(pf::testing::rmsLevel(samples, rate / 2, rate * 3 / 2), 0.05) << "the first part was lost";
    EXPECT_GT(pf::testing::rmsLevel(samples, samples.size() - rate * 3 / 2, samples.size() - rate / 2), 0.05);
}

}  // namespace
