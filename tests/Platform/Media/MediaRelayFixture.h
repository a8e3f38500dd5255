/*
 * Starts a relay beside the sandbox server for each test and takes both down afterwards. A test
 * gets a key from channelKey and settings from engineOptions, which reads the relay's address and
 * so works only once SetUp has started it. MediaEventLog turns the callbacks of an engine's
 * delegate into lines that a test waits for by exact text, while the frequent volume and quality
 * reports go into maps and counters instead. The log is never cleared, so it holds the whole run
 * in order.
 */
#pragma once
// The sandbox with its media relay on a free loopback port, channel keys issued by the
// sandbox's app server, and engines whose events are written down as text.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Media/MediaEngine.h"
#include "Platform/Testing/Testing.h"
#include "Sandbox/SandboxFixture.h"
#include "sandbox/lib/MediaRelay.h"

namespace mediatest {

using sandboxtest::json;

inline constexpr const char* kMediaLesson = "CR1004";
inline constexpr std::uint64_t kMediaTeacherUid = 610001;
inline constexpr std::uint64_t kMediaStudentUid = 640001;

// Every event of an engine as a line of text, and the last volumes it reported.
class MediaEventLog : public pf::MediaEngineDelegate {
public:
    void mediaEngineDidJoinChannel(const std::string& c, std::uint64_t uid, std::int64_t) override {
        add("joined " + c + " " + std::to_string(uid));
    }
    // Worded apart from a first join: has compares whole lines, so "rejoined CR1004 640001" does
    // not satisfy a wait for "joined CR1004 640001".
    void mediaEngineDidRejoinChannel(const std::string& c, std::uint64_t uid, std::int64_t) override {
        add("rejoined " + c + " " + std::to_string(uid));
    }
    void mediaEngineDidLeaveChannel() override { add("left"); }
    void mediaEngineDidJoinedOfUid(std::uint64_t uid, std::int64_t) override { add("peerJoined " + std::to_string(uid)); }
    void mediaEngineDidOfflineOfUid(std::uint64_t uid, std::uint64_t reason) override {
        add("offline " + std::to_string(uid) + " " + std::to_string(reason));
    }
    void mediaEngineFirstLocalVideoFrame(ui::Size, std::int64_t) override { add("firstLocalFrame"); }
    void mediaEngineFirstRemoteVideoDecoded(std::uint64_t uid, ui::Size s, std::int64_t) override {
        // The casts drop the fraction, so a 160 by 120 picture ends the line with "160x120".
        add("firstDecoded " + std::to_string(uid) + " " + std::to_string(static_cast<int>(s.width)) + "x" +
            std::to_string(static_cast<int>(s.height)));
    }
    void mediaEngineFirstRemoteVideoFrame(std::uint64_t uid, ui::Size, std::int64_t) override {
        add("firstFrame " + std::to_string(uid));
    }
    void mediaEngineDidVideoMuted(bool muted, std::uint64_t uid) override {
        // to_string takes the bool as an int: muting 640001 gives "videoMuted 1 640001", unmuting
        // it "videoMuted 0 640001".
        add("videoMuted " + std::to_string(muted) + " " + std::to_string(uid));
    }
    void mediaEngineDidAudioMuted(bool muted, std::uint64_t uid) override {
        add("audioMuted " + std::to_string(muted) + " " + std::to_string(uid));
    }
    void mediaEngineConnectionDidLost() override { add("lost"); }
    void mediaEngineDidOccurError(int code) override { add("error " + std::to_string(code)); }
    void mediaEngineAudioQualityOfUid(std::uint64_t uid, int, std::uint16_t, std::uint16_t lost) override {
        // A new uid starts at 0 and the value only rises: reports of 3, 12 and 5 leave 12.
        lostPercent[uid] = std::max<int>(lostPercent[uid], lost);
        ++qualityReports;
    }
    void mediaEngineReportAudioVolumeIndication(const std::vector<pf::MediaSpeakerVolume>& speakers, int) override {
        // A speaker absent from a later report keeps its old volume. The counter below rises even
        // for an empty report, so it shows that reports still come.
        for (auto& s : speakers) volumes[s.uid] = s.volume;
        ++volumeReports;
    }

    void add(const std::string& line) { lines.push_back(line); }
    bool has(const std::string& line) const {
        for (auto& l : lines)
            if (l == line) return true;
        return false;
    }
    // A line logged before the call counts too, so waiting for a second "lost" needs a count of
    // the lines, not this.
    bool waitFor(const std::string& line, double seconds = 10) {
        return pf::testing::runUntil([&] { return has(line); }, seconds);
    }
    std::string dump() const {
        std::string out;
        for (auto& l : lines) out += l + "\n";
        return out;
    }

    std::vector<std::string> lines;
    std::map<std::uint64_t, int> volumes;
    int volumeReports = 0;
    // The most of a member's audio reported lost, in percent.
    std::map<std::uint64_t, int> lostPercent;
    int qualityReports = 0;
};

class MediaRelayTest : public sandboxtest::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        // Needs server_, so the base SetUp comes first.
        relay_ = kvr::sandbox::MediaRelay::createForSandbox(*server_);
        std::string error;
        // Port 0 lets the system pick a free port. A failed start ends SetUp here, and the test
        // body is not run.
        ASSERT_TRUE(relay_->start(0, &error)) << error;
    }
    void TearDown() override {
        relay_->stop();
        pf::RunLoop::main().reset();
        SandboxTest::TearDown();
    }

    // A channel key the app server issued to the signed-in `uid` for `lesson`, valid for
    // `lifetime` seconds (negative: the sandbox's own lifetime).
    std::string channelKey(const std::string& username, const std::string& uid, const std::string& lesson = kMediaLesson,
                           double lifetime = -1) {
        std::string token = signIn(username, uid);
        // Set after signing in, so it comes too late for the sign-in itself. It is not put back
        // here, and 0 is passed on like any other lifetime.
        if (lifetime >= 0) server_->setTokenLifetime(lifetime);
        json fields = {{"courseId", lesson},
                       {"agoraUId", 1},
                       {"sign", sandboxtest::md5(std::string(sandboxtest::kPrefix) + sandboxtest::kSecret)}};
        sandboxtest::Reply r = app("course/getdynamickey", plain(fields), token);
        EXPECT_EQ(r.code(), "0000000") << r.raw;
        // A refusal fails the test without stopping it, and the caller gets an empty key.
        return r.code() == "0000000" ? r.biz().value("channelKey", "") : "";
    }

    pf::MediaEngineOptions engineOptions(const std::string& name, double tone = 440) const {
        pf::MediaEngineOptions options;
        options.relayAddress = relay_->address();
        options.source.displayName = name;
        options.source.toneFrequency = tone;
        options.keepaliveInterval = 0.1;
        // Six keepalive intervals, so a few missed ones do not yet count as a lost connection, and
        // a test of a real loss stays short.
        options.lostAfter = 0.6;
        return options;
    }

    std::shared_ptr<kvr::sandbox::MediaRelay> relay_;
};

}  // namespace mediatest
