// The lesson's voice on a mobile line: the student's engine reaches the relay through a
// proxy that loses, repeats and reorders datagrams both ways. What the relay is handed out
// of order still reaches the teacher, and the teacher's own recording of the lesson's sound
// keeps the lesson's time however much of the line was lost.

#include <cmath>
#include <mutex>

#include "Platform/Foundation/Clock.h"
#include "Platform/Media/AudioFileDecoder.h"
#include "Platform/Media/MediaLossyProxy.h"
#include "Platform/Media/MediaRelayFixture.h"

namespace {

using namespace mediatest;

struct LineSide {
    std::shared_ptr<MediaEventLog> log = std::make_shared<MediaEventLog>();
    std::shared_ptr<pf::MediaEngine> engine;
};

// Loud 10 ms windows of 48 kHz mono (root mean square over a tenth of full scale).
struct LoudWindows {
    std::size_t loud = 0, all = 0;
    void add(const std::int16_t* samples, std::size_t count) {
        for (std::size_t from = 0; from + 480 <= count; from += 480) {
            double sum = 0;
            for (std::size_t i = from; i < from + 480; ++i) sum += static_cast<double>(samples[i]) * samples[i];
            loud += std::sqrt(sum / 480) / 32768.0 > 0.1;
            ++all;
        }
    }
};

class MediaLossyLine : public MediaRelayTest {
protected:
    void SetUp() override {
        MediaRelayTest::SetUp();
        proxy_ = std::make_unique<MediaLossyProxy>(relay_->port());
        teacher_ = std::make_unique<LineSide>();
        teacher_->engine = pf::MediaEngine::create(engineOptions("王老师", 0), teacher_->log);
        student_ = std::make_unique<LineSide>();
        auto options = engineOptions("小明");
        options.relayAddress = proxy_->address();
        // Keep-alives are lost on this line too; the member stays for what it is.
        options.lostAfter = 2;
        student_->engine = pf::MediaEngine::create(options, student_->log);
        ASSERT_EQ(teacher_->engine->joinChannelByKey(channelKey("teacher01", "10001"), kMediaLesson, "", kMediaTeacherUid,
                                                     nullptr),
                  0);
        ASSERT_TRUE(teacher_->log->waitFor("joined CR1004 610001")) << teacher_->log->dump();
        ASSERT_EQ(student_->engine->joinChannelByKey(channelKey("student01", "40001"), kMediaLesson, "", kMediaStudentUid,
                                                     nullptr),
                  0);
        ASSERT_TRUE(student_->log->waitFor("joined CR1004 640001")) << student_->log->dump();
        ASSERT_TRUE(teacher_->log->waitFor("peerJoined 640001")) << teacher_->log->dump();
    }
    void TearDown() override {
        teacher_.reset();
        student_.reset();
        proxy_.reset();
        MediaRelayTest::TearDown();
    }

    std::unique_ptr<MediaLossyProxy> proxy_;
    std::unique_ptr<LineSide> teacher_, student_;
};

// The relay takes a datagram the line delivered after a newer one (not only the newest), and
// still drops one it has taken before: the teacher hears all of the student's voice.
TEST_F(MediaLossyLine, WhatTheLineReordersReachesTheOtherSideWhole) {
    auto heard = std::make_shared<std::pair<std::mutex, LoudWindows>>();
    teacher_->engine->setPlaybackSink([heard](const std::int16_t* samples, std::size_t count) {
        std::lock_guard<std::mutex> lock(heard->first);
        heard->second.add(samples, count);
    });
    proxy_->setFaults({.lose = false, .reorder = true, .repeat = true});
    // Past the buffer's first fill, two whole quality periods are counted.
    pf::testing::runFor(1);
    {
        std::lock_guard<std::mutex> lock(heard->first);
        heard->second = {};
    }
    teacher_->log->lostPercent.clear();
    const int reports = teacher_->log->qualityReports;
    ASSERT_TRUE(pf::testing::runUntil([&] { return teacher_->log->qualityReports >= reports + 2; }, 20));
    EXPECT_GT(proxy_->reordered(), 50u);
    EXPECT_EQ(teacher_->log->lostPercent[kMediaStudentUid], 0) << "reordered voice reported lost";
    std::lock_guard<std::mutex> lock(heard->first);
    EXPECT_GT(heard->second.all, 150u);
    EXPECT_GE(heard->second.loud * 100, heard->second.all * 99) << heard->second.loud << " of " << heard->second.all;
}

// Every missing frame is in the recording as a concealed (or silent) one, so its length is
// the time it covers, and what was made up for the lost frames carries the tone on.
TEST_F(MediaLossyLine, TheDevicesRecordingKeepsTheLessonsTimeOnALossyLine) {
    proxy_->setFaults({.lose = true, .reorder = true, .repeat = true});
    pf::testing::runFor(1);
    const std::string path = pf::testing::freshDirectory("MediaLossyLine") + "/lesson.wav";
    const double from = pf::Clock::monotonic();
    ASSERT_EQ(teacher_->engine->startAudioRecording(path), 0);
    pf::testing::runFor(6);
    teacher_->engine->stopAudioRecording();
    const double covered = pf::Clock::monotonic() - from;
    const std::uint64_t lost = proxy_->lost();
    // The engine gone, the file is whole.
    teacher_.reset();
    EXPECT_GT(lost, 20u) << "the line lost too little to tell";

    std::string error;
    auto decoder = pf::AudioFileDecoder::open(path, &error);
    ASSERT_TRUE(decoder) << error;
    std::vector<std::int16_t> samples;
    while (decoder->read(samples, pf::AudioFileDecoder::kSampleRate) > 0) {}
    const double seconds = static_cast<double>(samples.size()) / pf::AudioFileDecoder::kSampleRate;
    EXPECT_NEAR(seconds, covered, 0.1) << lost << " datagrams lost";
    // Past the first turns (the voice on its way), the tone in nearly every window.
    LoudWindows windows;
    if (samples.size() > 24000) windows.add(samples.data() + 24000, samples.size() - 24000);
    EXPECT_GE(windows.loud * 100, windows.all * 97) << windows.loud << " of " << windows.all;
}

}  // namespace
