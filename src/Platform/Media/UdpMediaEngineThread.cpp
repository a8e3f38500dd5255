// The media engine's own thread: the relay socket, sending and receiving the members'
// audio and video, and the reports made of them.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <numbers>
#include <set>
#include <string>
#include <thread>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/Media/MediaCodecs.h"
#include "Platform/Media/MediaEngine.h"
#include "Platform/Media/MediaTestCard.h"
#include "Platform/Media/MediaWire.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/View.h"

#include "Platform/Media/UdpMediaEngine.h"

namespace pf {

// Returns true at once while the thread runs, so it may be called before each use. The relay
// address must be a dotted IPv4 host, a colon and a decimal port, since inet_pton resolves no
// names. After false there is no thread and no socket stays open.
bool UdpMediaEngine::startThread() {
    if (thread_.joinable()) return true;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    const auto colon = options_.relayAddress.rfind(':');
    if (colon == std::string::npos) return false;
    const std::string host = options_.relayAddress.substr(0, colon);
    int port = 0;
    for (char c : options_.relayAddress.substr(colon + 1)) {
        // The range is tested before the next digit is added, so a long run of digits cannot
        // overflow: "999999" stops at its sixth digit, when port is already 99999. A value such as
        // 65536 ends the loop and is refused by the check below, as is an empty port, which stays
        // 0.
        if (c < '0' || c > '9' || port > 65535) return false;
        port = port * 10 + (c - '0');
    }
    if (port <= 0 || port > 65535 || inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) return false;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket_ < 0) return false;
    // Connected: the kernel passes only the relay's datagrams to this socket.
    if (::connect(socket_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(socket_);
        socket_ = -1;
        return false;
    }
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // Still true after an earlier stop, and run() would return on its first pass. No lock is
    // needed, because the thread does not exist yet.
    stopping_ = false;
    // The thread holds a bare `this`, so stopThread() has to join it before the engine is
    // destroyed.
    thread_ = std::thread([this] { run(); });
    return true;
}

// Joins first and touches io_ only afterwards: from then on nothing runs concurrently, and the
// voice counts, the Leave packet and the recorder can be handled here without a lock. Leave has to
// go before the socket is closed. Does nothing when no thread runs.
void UdpMediaEngine::stopThread() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    // Cuts the poll in run() short; without it the join would wait for the poll to time out.
    wake();
    thread_.join();
    for (const auto& [who, peer] : io_.peers) logVoice(who, peer);
    if (io_.state == IoState::Joined) send(packet(MediaPacketType::Leave));
    // When this is the last reference, the writer's destructor closes the file and puts the final
    // sizes into its header.
    io_.recorder.reset();
    ::close(socket_);
    ::close(wakeFd_);
    socket_ = wakeFd_ = -1;
}

// Runs `task` where it may touch io_, the encoders and the socket: on the engine thread while
// there is one, otherwise right here before returning. thread_ is read without the lock, so this
// must be called from the thread that starts and stops the engine thread. Queued tasks run later
// and in order, so they must own what they capture.
void UdpMediaEngine::command(std::function<void()> task) {
    if (!thread_.joinable()) {
        // No thread yet: nothing runs concurrently with the engine state.
        task();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        commands_.push_back(std::move(task));
    }
    // Called after the lock is released, so the engine thread does not wake only to wait for the
    // mutex.
    wake();
}

// Adds to the eventfd's counter, which makes it readable and ends the poll. Several wakes before
// one read merge into one, which is enough because run() takes the whole queue at a time.
void UdpMediaEngine::wake() {
    std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(wakeFd_, &one, sizeof one);
}

// How the engine thread reaches the receiver, which it does not call directly. The engine and the
// delegate are both held weakly and looked up on the main queue, so a call that outlives either is
// dropped. `call` runs after io_ may have changed, so it must carry copies of its values and no
// references into io_.
void UdpMediaEngine::emit(std::function<void(MediaEngineDelegate&)> call) {
    std::weak_ptr<UdpMediaEngine> weak = weak_from_this();
    runOnMain([weak, call = std::move(call)] {
        auto self = weak.lock();
        if (!self) return;
        if (auto d = self->delegate_.lock()) call(*d);
    });
}

// Each pass runs the queued commands, waits for a datagram, a wake or the next turn, then receives
// and ticks. Receiving comes before tick(), so a voice frame that has just arrived can still make
// its turn and the relay's latest sign of life counts before it is judged lost.
void UdpMediaEngine::run() {
    while (true) {
        std::deque<std::function<void()>> tasks;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) return;
            // Takes the whole queue in one step, so the tasks run without the mutex and the main
            // thread can add more meanwhile.
            tasks.swap(commands_);
        }
        for (auto& task : tasks) task();
        pollfd fds[2] = {{socket_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        // Awake for the voices' next turn, so each is played on time.
        int waitMs = 10;
        // The extra millisecond makes up for the truncation to int, which would otherwise wake
        // just before the turn: one due in 4.3 ms gives 5.3 and waits 5 ms. An overdue turn gives
        // 0, so poll returns at once.
        if (io_.playAt > 0) waitMs = static_cast<int>(std::clamp((io_.playAt - Clock::monotonic()) * 1000 + 1, 0.0, 10.0));
        ::poll(fds, 2, waitMs);
        if (fds[1].revents & POLLIN) {
            // Reading sets the counter back to zero; left unread, it would make each later poll
            // return immediately.
            std::uint64_t value;
            [[maybe_unused]] auto n = ::read(wakeFd_, &value, sizeof value);
        }
        receiveAll();
        tick();
    }
}

// Stamps a packet with the current session and the next number. One counter serves every type, so
// the video packets of a stream are not numbered consecutively: a receiver can ask whether a
// number is newer, not whether it is the next.
MediaPacket UdpMediaEngine::packet(MediaPacketType type) {
    MediaPacket p;
    p.type = type;
    p.session = io_.session;
    p.sequence = ++io_.sequence;
    return p;
}

// Does not wait and does not report failure: a datagram the kernel cannot take now is lost, like
// one lost on the line. What needs an answer is repeated by tick(), namely Join and a pending
// Record.
void UdpMediaEngine::send(const MediaPacket& p) {
    auto bytes = MediaWire::encode(p);
    if (!bytes.empty()) [[maybe_unused]] auto n = ::send(socket_, bytes.data(), bytes.size(), MSG_DONTWAIT);
}

void UdpMediaEngine::sendJoin() {
    MediaPacket p = packet(MediaPacketType::Join);
    // A join belongs to no session yet. Only the packet's copy is cleared; io_.session keeps the
    // old number, by which handle() recognises a resumed session.
    p.session = 0;
    p.uid = io_.uid;
    p.channel = io_.channel;
    p.key = io_.key;
    send(p);
    io_.lastJoinSent = Clock::monotonic();
}

// Outside a session nothing is sent and nothing is queued: handle() calls this on each accepted
// join, so a mute changed meanwhile is told then.
void UdpMediaEngine::sendState() {
    if (io_.state != IoState::Joined) return;
    MediaPacket p = packet(MediaPacketType::State);
    p.audioMuted = io_.audioMuted;
    p.videoMuted = io_.videoMuted;
    send(p);
}

// The request stays pending until the relay answers it. tick() repeats it every keepaliveInterval,
// and an accepted join sends it again at once.
void UdpMediaEngine::sendRecord() {
    if (io_.state != IoState::Joined || !io_.recordPending) return;
    MediaPacket p = packet(MediaPacketType::Record);
    p.recording = io_.recordOn;
    p.key = io_.recordKey;
    send(p);
    io_.lastRecordSent = Clock::monotonic();
}

// Encodes one camera picture and sends it as fragments that share a frame id. A picture that
// arrives outside a session or while the video is muted is dropped before encoding, so the
// encoder's chain of frames holds only what was meant to be sent.
void UdpMediaEngine::sendVideo(const ui::Bitmap& frame) {
    if (io_.state != IoState::Joined || io_.videoMuted) return;
    // The encoder is bound to one picture size, so a new size needs a new one, and its stream has
    // to begin with a key frame.
    if (!encoder_ || encoder_->width() != frame.width || encoder_->height() != frame.height) {
        encoder_ = Vp8Encoder::create(frame.width, frame.height, kMediaFramesPerSecond, kMediaVideoKbps);
        io_.forceKeyFrame = true;
        if (!encoder_) return;
    }
    bool key = false;
    auto data = encoder_->encode(frame, io_.forceKeyFrame, &key);
    if (data.empty()) return;
    // Cleared only once the encoder has given data, so a wish for a key frame survives a picture
    // that yields none.
    io_.forceKeyFrame = false;
    // Rounds up: two and a half chunks of data make three fragments, the last half full.
    const std::size_t count = (data.size() + MediaWire::kMaxChunkBytes - 1) / MediaWire::kMaxChunkBytes;
    if (count > MediaWire::kMaxFragments) {
        // The frame is dropped whole, but the encoder already builds on it. A key frame next gives
        // the members a picture that does not depend on the one they never got.
        io_.forceKeyFrame = true;
        return;
    }
    const std::uint32_t id = ++io_.frameId;
    for (std::size_t i = 0; i < count; ++i) {
        MediaPacket p = packet(MediaPacketType::Media);
        p.chunk.kind = MediaKind::Video;
        p.chunk.keyFrame = key;
        p.chunk.frameId = id;
        p.chunk.fragmentIndex = static_cast<std::uint16_t>(i);
        p.chunk.fragmentCount = static_cast<std::uint16_t>(count);
        p.chunk.timestampMs = static_cast<std::uint32_t>((Clock::monotonic() - io_.joinStarted) * 1000);
        const std::size_t from = i * MediaWire::kMaxChunkBytes;
        const std::size_t to = std::min(data.size(), from + MediaWire::kMaxChunkBytes);
        p.chunk.data.assign(data.begin() + static_cast<std::ptrdiff_t>(from),
                            data.begin() + static_cast<std::ptrdiff_t>(to));
        send(p);
    }
}

// The timed work of a pass. The voices are played first and in every state, so buffered sound and
// a recording go on while the relay is away; the sending and the reports below need a joined
// session.
void UdpMediaEngine::tick() {
    const double now = Clock::monotonic();
    playVoices(now);
    if (io_.state == IoState::Joining || io_.state == IoState::Lost) {
        if (now - io_.lastJoinSent >= options_.keepaliveInterval) sendJoin();
        // A first join has heard nothing yet, so its wait counts from when joining began.
        // lostReported keeps it to one report until a join is accepted; the Lost state entered
        // below has it set already.
        const double since = io_.state == IoState::Lost ? io_.lastHeard : io_.joinStarted;
        if (!io_.lostReported && now - since >= options_.lostAfter) {
            io_.lostReported = true;
            emit([](MediaEngineDelegate& d) { d.mediaEngineConnectionDidLost(); });
        }
        return;
    }
    if (io_.state != IoState::Joined) return;
    // Keeps the exchange going when nobody speaks: the relay's answer renews lastHeard, which the
    // test for a lost relay below relies on.
    if (now - io_.lastKeepalive >= options_.keepaliveInterval) {
        send(packet(MediaPacketType::Keepalive));
        io_.lastKeepalive = now;
    }
    if (io_.recordPending && now - io_.lastRecordSent >= options_.keepaliveInterval) sendRecord();
    if (now - io_.lastHeard >= options_.lostAfter) {
        // The relay no longer answers: ask to join again until it does.
        io_.state = IoState::Lost;
        io_.lostReported = true;
        emit([](MediaEngineDelegate& d) { d.mediaEngineConnectionDidLost(); });
        sendJoin();
        return;
    }
    sendAudio(now);
    reportVolumes(now);
    reportQuality(now);
}

// Sends the sound that is due, from the microphone if there is a capture and otherwise from the
// source's tone. The microphone's frames follow the time they were heard, the tone's follow the
// clock. The encoder is made on first use, and a failure is tried again on the next tick.
void UdpMediaEngine::sendAudio(double now) {
    if (!opusEncoder_) opusEncoder_ = OpusVoiceEncoder::create();
    if (!opusEncoder_) return;
    std::int16_t samples[kMediaAudioFrameSamples];
    // Muted sound is still read or counted but not sent, so after the mute the stamps go on at the
    // right time and no old sound follows.
    const bool silent = io_.audioMuted || !io_.microphone;
    if (io_.capture) {
        // Each frame is stamped with when the microphone heard it and goes at the pace it
        // was heard, so a device's burst (a sound server's two seconds at once) is neither
        // dropped nor sent at once, and its gaps stay gaps.
        const auto backlog = static_cast<std::size_t>(kMediaAudioBacklogSeconds * kMediaAudioRate);
        while (io_.capture->available() >= kMediaAudioFrameSamples) {
            // With one second waiting, a frame goes each 20 ms; with more than three seconds
            // waiting, the pace is ignored until the backlog is back at three.
            if (now < io_.audioSendAt && io_.capture->available() <= backlog) break;
            double heard = now;
            io_.capture->read(samples, kMediaAudioFrameSamples, &heard);
            // Heard before the join: not this session's.
            if (heard < io_.audioStarted) continue;
            // Advances the schedule by one frame, but never from further back than the burst
            // allows. If the next frame was due at 10.00 and it is now 12.00, the schedule moves
            // to 11.92, so about a tenth of a second goes at once and not two seconds.
            io_.audioSendAt = std::max(io_.audioSendAt, now - kMediaAudioBurstSeconds) + kMediaAudioFrameMs / 1000.0;
            // A frame heard 1.234 s into the session is stamped 1234; if the last one sent was
            // stamped 1220, it becomes 1240 so the two do not overlap.
            if (!silent) sendAudioFrame(samples, mediaAudioStamp(heard - io_.audioStarted, io_.audioSent, io_.lastAudioStamp));
        }
        return;
    }
    // The number of 20 ms frames the tone should have reached by now. With due at 100 and
    // audioFrames at 40, the count jumps to 95 and five frames go, stamped 1900 to 1980; the
    // receiver sees the stall as a gap in time.
    const auto due = static_cast<std::uint64_t>((now - io_.audioStarted) / 0.02);
    // After a stall the clock is not made up for: at most a few frames at once.
    if (due > io_.audioFrames + 5) io_.audioFrames = due - 5;
    while (io_.audioFrames < due) {
        ++io_.audioFrames;
        if (silent) continue;
        const double f = io_.source.toneFrequency, a = std::clamp(io_.source.toneAmplitude, 0.0, 1.0);
        for (int i = 0; i < kMediaAudioFrameSamples; ++i) {
            // The phase carries over from frame to frame, so the wave has no jump, heard as a
            // click, at their borders. A frequency of zero sends frames of silence.
            samples[i] = static_cast<std::int16_t>(f > 0 ? std::lround(std::sin(io_.phase) * a * 32767) : 0);
            io_.phase += 2 * std::numbers::pi * f / kMediaAudioRate;
            // Keeps the phase within one turn, so the sine does not lose precision as the session
            // grows long.
            if (io_.phase > 2 * std::numbers::pi) io_.phase -= 2 * std::numbers::pi;
        }
        sendAudioFrame(samples, static_cast<std::uint32_t>((io_.audioFrames - 1) * kMediaAudioFrameMs));
    }
}

// Needs opusEncoder_, which sendAudio() has made by then. The volume is measured before encoding,
// so a frame that yields no data still counts in it. Ids are given only to frames that are sent: a
// mute leaves a gap in the stamps but none in the ids.
void UdpMediaEngine::sendAudioFrame(const std::int16_t* samples, std::uint32_t timestampMs) {
    io_.localVolumeSum += mediaVolumeOf(samples, kMediaAudioFrameSamples);
    ++io_.localVolumeCount;
    auto data = opusEncoder_->encode(samples);
    if (data.empty()) return;
    MediaPacket p = packet(MediaPacketType::Media);
    p.chunk.kind = MediaKind::Audio;
    p.chunk.frameId = ++io_.audioSent;
    p.chunk.timestampMs = timestampMs;
    io_.lastAudioStamp = timestampMs;
    p.chunk.data = std::move(data);
    send(p);
}

// Reports the average volume of each speaker since the last report and starts the sums again. The
// local voice goes under uid 0, a speaker without counted frames gets 0, and the total is the
// loudest speaker's volume, not a sum. An interval of zero or less turns the reports off.
void UdpMediaEngine::reportVolumes(double now) {
    if (io_.volumeInterval <= 0 || now - io_.lastVolume < io_.volumeInterval) return;
    io_.lastVolume = now;
    std::vector<MediaSpeakerVolume> speakers;
    int total = 0;
    auto add = [&](std::uint64_t uid, long sum, int count) {
        const int volume = count ? static_cast<int>(sum / count) : 0;
        speakers.push_back({uid, volume});
        total = std::max(total, volume);
    };
    add(0, io_.localVolumeSum, io_.localVolumeCount);
    io_.localVolumeSum = io_.localVolumeCount = 0;
    for (auto& [uid, peer] : io_.peers) {
        add(uid, peer.volumeSum, peer.volumeCount);
        peer.volumeSum = peer.volumeCount = 0;
    }
    emit([speakers, total](MediaEngineDelegate& d) { d.mediaEngineReportAudioVolumeIndication(speakers, total); });
}

// Turns the voice counts, which only the receiver keeps and which run on, into the loss of the
// last period by subtracting what was reported before.
void UdpMediaEngine::reportQuality(double now) {
    if (now - io_.lastQuality < kMediaQualityPeriod) return;
    io_.lastQuality = now;
    for (auto& [uid, peer] : io_.peers) {
        // No voice frame has come from this member yet, so there is nothing to judge.
        if (!peer.voice) continue;
        const auto& counts = peer.voice->counts();
        // A frame counted lost at the last report may have come late since: the loss falls.
        const std::uint64_t received = counts.received - peer.reportedPlayed,
                            lost = counts.lost > peer.reportedLost ? counts.lost - peer.reportedLost : 0;
        // Remembered even if no report follows. For example, received going from 1000 to 1095 and
        // lost from 10 to 15 gives 95 and 5, a share of 0.05: quality 4 and 5 percent.
        peer.reportedPlayed = counts.received;
        peer.reportedLost = counts.lost;
        const std::uint64_t all = received + lost;
        // A member silent for the whole period gets no report, and the share below is not divided
        // by zero.
        if (all == 0) continue;
        const double share = static_cast<double>(lost) / static_cast<double>(all);
        const int quality = mediaQualityOfLoss(share);
        const auto lostPercent = static_cast<std::uint16_t>(std::lround(share * 100));
        const std::uint32_t who = uid;
        emit([who, quality, lostPercent](MediaEngineDelegate& d) {
            d.mediaEngineAudioQualityOfUid(who, quality, 0, lostPercent);
        });
    }
}

// Empties the socket up to a fixed number of datagrams; the rest waits in the kernel for the next
// pass, so a flood cannot keep tick() from its turn. Datagrams that do not parse are skipped.
void UdpMediaEngine::receiveAll() {
    std::uint8_t buffer[2048];
    for (int i = 0; i < kMediaMaxDatagramsPerPass; ++i) {
        const ssize_t n = ::recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0) return;
        auto p = MediaWire::parse(buffer, static_cast<std::size_t>(n));
        if (p) handle(*p);
    }
}

// Works in two stages: the answers to a join are taken while joining or lost, whatever their
// session, and the rest must carry the current session. Everything here runs on the engine thread,
// and what the receiver should know goes to the main queue.
void UdpMediaEngine::handle(MediaPacket& p) {
    const double now = Clock::monotonic();
    switch (p.type) {
        case MediaPacketType::JoinAccepted: {
            // Joins are repeated, so more than one acceptance may come. A second one taken while
            // joined would clear the members and restart the streams.
            if (io_.state != IoState::Joining && io_.state != IoState::Lost) return;
            // Zero is what a join itself carries, so it cannot name a session.
            if (p.uid != io_.uid || p.session == 0) return;
            const bool rejoin = io_.everJoined;
            // The relay that still knows this member gives its session back: the stream
            // goes on, its time stamps too (the relay places them from the session's start).
            const bool resumed = rejoin && p.session == io_.session;
            io_.state = IoState::Joined;
            io_.everJoined = true;
            // Replaced only after `resumed` has compared it with the old number.
            io_.session = p.session;
            io_.lastHeard = io_.lastKeepalive = now;
            if (!resumed) {
                // A new session starts the audio clock, the ids and the stamps from zero together;
                // the stamps are counted from audioStarted, so they must not be reset apart.
                io_.audioStarted = io_.audioSendAt = now;
                io_.audioFrames = 0;
                io_.audioSent = io_.lastAudioStamp = 0;
            } else {
                // The tone does not make up for the time away.
                io_.audioFrames = static_cast<std::uint64_t>((now - io_.audioStarted) / 0.02);
            }
            if (io_.capture) io_.capture->trimTo(0);  // what the microphone gave while joining
            // The first reports then cover a full period of this session.
            io_.lastVolume = io_.lastQuality = now;
            io_.lostReported = false;
            io_.forceKeyFrame = true;
            // The counts go with the members, so they are logged before the clear. Members come
            // back only through PeerJoined.
            for (const auto& [who, peer] : io_.peers) logVoice(who, peer);
            io_.peers.clear();
            // Neither is sent outside the Joined state, so both are caught up here, after the new
            // state and session are set.
            sendState();
            sendRecord();
            const std::string channel = io_.channel;
            const std::uint64_t uid = io_.uid;
            const auto elapsed = static_cast<std::int64_t>((now - io_.joinStarted) * 1000);
            std::weak_ptr<UdpMediaEngine> weak = weak_from_this();
            runOnMain([weak, rejoin, channel, uid, elapsed] {
                auto self = weak.lock();
                // The user may have left before this ran; the acceptance is then no longer news.
                if (!self || !self->inChannel_) return;
                auto d = self->delegate_.lock();
                if (rejoin) {
                    if (d) d->mediaEngineDidRejoinChannel(channel, uid, elapsed);
                } else if (self->joinSuccess_) {
                    // Taken out and cleared before the call, so it runs once and may itself start
                    // a join with a completion of its own.
                    auto done = std::move(self->joinSuccess_);
                    self->joinSuccess_ = nullptr;
                    done(channel, uid, elapsed);
                } else if (d) {
                    d->mediaEngineDidJoinChannel(channel, uid, elapsed);
                }
            });
            if (!rejoin && !io_.microphone)
                emit([](MediaEngineDelegate& d) { d.mediaEngineDidOccurError(kMediaErrorAudioDeviceStart); });
            return;
        }
        case MediaPacketType::JoinRefused: {
            if (io_.state != IoState::Joining && io_.state != IoState::Lost) return;
            // Ends the repeated joins, since tick() sends them only while joining or lost.
            io_.state = IoState::Idle;
            io_.capture.reset();  // out of the channel: the microphone goes
            // Just one refusal is told apart, the expired key; any other code is reported as an
            // invalid key.
            const int code = p.code == kMediaErrorChannelKeyExpired ? kMediaErrorChannelKeyExpired
                                                                    : kMediaErrorChannelKeyInvalid;
            std::weak_ptr<UdpMediaEngine> weak = weak_from_this();
            // These fields belong to the main thread, so they are changed there and not here.
            runOnMain([weak, code] {
                auto self = weak.lock();
                if (!self) return;
                self->inChannel_ = false;
                self->joinSuccess_ = nullptr;
                self->updateCapture();
                if (auto d = self->delegate_.lock()) d->mediaEngineDidOccurError(code);
            });
            return;
        }
        default:
            break;
    }
    // Everything else belongs to the current session only.
    if (io_.state != IoState::Joined || p.session != io_.session) return;
    // Any packet of the session proves that the relay is alive, not just its keepalive answers.
    io_.lastHeard = now;
    const std::uint32_t uid = p.uid;
    switch (p.type) {
        case MediaPacketType::KeepaliveAck:
            return;
        // The answer counts only if it matches the latest wish: after "on" and then "off", a late
        // answer to "on" leaves "off" pending and repeated.
        case MediaPacketType::RecordAnswer:
            // A refusal is not asked again: the key will not change.
            if (p.recording == io_.recordOn) io_.recordPending = false;
            return;
        case MediaPacketType::PeerJoined: {
            if (uid == io_.uid) return;
            if (auto known = io_.peers.find(uid); known != io_.peers.end()) {
                // Joined again without leaving (another address, an app started afresh):
                // its streams begin again, numbered from the start, so what this side knew
                // of the old ones would drop the new ones as repeats.
                logVoice(uid, known->second);
                // The mutes are kept so that PeerState still reports only changes, and
                // firstDecoded so that the first picture is not announced twice.
                IoPeer fresh;
                fresh.audioMuted = known->second.audioMuted;
                fresh.videoMuted = known->second.videoMuted;
                fresh.firstDecoded = known->second.firstDecoded;
                known->second = std::move(fresh);
                io_.forceKeyFrame = true;
                return;
            }
            // A member beyond the limit is not entered, so the lookups below drop its media and
            // its state as well.
            if (io_.peers.size() >= kMediaMaxPeers) return;
            IoPeer& peer = io_.peers[uid];
            peer.audioMuted = p.audioMuted;
            peer.videoMuted = p.videoMuted;
            // The newcomer needs a key frame to start from.
            io_.forceKeyFrame = true;
            const auto elapsed = static_cast<std::int64_t>((now - io_.joinStarted) * 1000);
            const bool audioMuted = p.audioMuted, videoMuted = p.videoMuted;
            // The member is announced before its mutes, so the receiver already knows the uid they
            // refer to. Unmuted is taken as the default and not reported.
            emit([uid, elapsed, audioMuted, videoMuted](MediaEngineDelegate& d) {
                d.mediaEngineDidJoinedOfUid(uid, elapsed);
                if (audioMuted) d.mediaEngineDidAudioMuted(true, uid);
                if (videoMuted) d.mediaEngineDidVideoMuted(true, uid);
            });
            return;
        }
        case MediaPacketType::PeerLeft: {
            auto leaving = io_.peers.find(uid);
            // A member already removed or never entered is not reported as leaving.
            if (leaving == io_.peers.end()) return;
            logVoice(uid, leaving->second);
            io_.peers.erase(leaving);
            const std::uint64_t reason = p.reason == kMediaOfflineQuit ? kMediaOfflineQuit : kMediaOfflineDropped;
            emit([uid, reason](MediaEngineDelegate& d) { d.mediaEngineDidOfflineOfUid(uid, reason); });
            return;
        }
        case MediaPacketType::PeerState: {
            auto found = io_.peers.find(uid);
            if (found == io_.peers.end()) return;
            IoPeer& peer = found->second;
            // Only a change is reported, so a repeated state stays silent.
            if (peer.audioMuted != p.audioMuted) {
                peer.audioMuted = p.audioMuted;
                const bool muted = p.audioMuted;
                emit([uid, muted](MediaEngineDelegate& d) { d.mediaEngineDidAudioMuted(muted, uid); });
            }
            if (peer.videoMuted != p.videoMuted) {
                peer.videoMuted = p.videoMuted;
                const bool muted = p.videoMuted;
                emit([uid, muted](MediaEngineDelegate& d) { d.mediaEngineDidVideoMuted(muted, uid); });
            }
            return;
        }
        case MediaPacketType::MediaFrom: {
            auto found = io_.peers.find(uid);
            // Media counts only from members announced by PeerJoined.
            if (found == io_.peers.end()) return;
            IoPeer& peer = found->second;
            // A voice frame goes to the member's jitter buffer, which puts a line's order
            // back and drops what came twice or too late by the frames' own numbers.
            if (p.chunk.kind == MediaKind::Audio) {
                receiveAudio(uid, peer, p.chunk);
                return;
            }
            // Video: the member's own sequence, as the relay passed it on: old or repeated
            // ones are dropped.
            if (peer.hasSequence && mediaAhead(p.sequence, peer.lastSequence) <= 0) return;
            // Moves on only for accepted packets. The comparison survives the counter's wrap:
            // number 2 after 4294967295 is 3 ahead, so it is taken as newer.
            peer.hasSequence = true;
            peer.lastSequence = p.sequence;
            receiveVideo(uid, peer, p.chunk);
            return;
        }
        default:
            return;
    }
}

// Only stores the frame; playVoices() takes it out when its turn comes. The receiver is made with
// the member's first voice frame, and if that fails the frame is dropped and the next one tries
// again.
void UdpMediaEngine::receiveAudio(std::uint32_t, IoPeer& peer, const MediaChunk& chunk) {
    if (!peer.voice) peer.voice = MediaVoiceReceiver::create();
    if (!peer.voice) return;
    peer.voice->push(chunk.frameId, chunk.timestampMs, chunk.data.data(), chunk.data.size());
}

// For each 20 ms turn due, pulls one frame from every member, mixes them and hands the result to
// the speakers and the recorder. playAt is the clock of these turns, and 0 means it is stopped:
// run() then waits its usual time, and the next member or recording starts it at the current
// moment.
void UdpMediaEngine::playVoices(double now) {
    if (io_.peers.empty() && !io_.recorder) {
        io_.playAt = 0;
        return;
    }
    const double turn = kMediaAudioFrameMs / 1000.0;
    if (io_.playAt <= 0) io_.playAt = now;
    // After a long stall (a suspended device) the recording keeps the time as silence.
    if (now - io_.playAt > 5) {
        // After 30 seconds away, about 29 go to the recorder as silence without pulling from the
        // members, and the last second is played through the loop below. A stall of up to five
        // seconds goes through that loop entirely.
        static const std::int16_t quiet[kMediaAudioFrameSamples] = {};
        for (; now - io_.playAt > 1; io_.playAt += turn)
            if (io_.recorder) io_.recorder->write(quiet, kMediaAudioFrameSamples);
    }
    // playAt moves by whole turns and is not set to `now`, so a pass that wakes late does not slow
    // the pace.
    for (; io_.playAt <= now; io_.playAt += turn) {
        // Summed in 32 bits: sixteen members at full scale come to about half a million, far from
        // overflowing.
        std::int32_t mix[kMediaAudioFrameSamples] = {};
        bool heard = false;
        for (auto& [uid, peer] : io_.peers) {
            if (!peer.voice) continue;
            std::int16_t samples[kMediaAudioFrameSamples];
            // A member muted here still takes its turns, so it comes back in step.
            if (peer.voice->pull(samples) == MediaVoiceReceiver::Played::Silence || io_.silenced.count(uid)) continue;
            // Only turns that were heard are counted, so the average is not pulled down by pauses.
            peer.volumeSum += mediaVolumeOf(samples, kMediaAudioFrameSamples);
            ++peer.volumeCount;
            for (int i = 0; i < kMediaAudioFrameSamples; ++i) mix[i] += samples[i];
            heard = true;
        }
        std::int16_t out[kMediaAudioFrameSamples];
        // Two members at 30000 and 10000 sum to 40000, which is held at 32767; a plain cast would
        // wrap to a negative value and crackle.
        for (int i = 0; i < kMediaAudioFrameSamples; ++i) out[i] = static_cast<std::int16_t>(std::clamp(mix[i], -32768, 32767));
        // Turns made up after a stall go to the recording only: the speakers would lag.
        const bool current = now - io_.playAt < kMediaAudioBurstSeconds;
        if (heard && current && io_.playing && io_.sink) io_.sink(out, kMediaAudioFrameSamples);
        // Written even when nobody was heard, so the recording keeps real time.
        if (io_.recorder) io_.recorder->write(out, kMediaAudioFrameSamples);
    }
}

// Prints the member's running voice counts. It must be called before the member is erased or
// replaced, as the counts go with its receiver. A member that sent no voice prints nothing.
void UdpMediaEngine::logVoice(std::uint32_t uid, const IoPeer& peer) {
    if (!peer.voice) return;
    const auto c = peer.voice->counts();
    auto n = [](std::uint64_t v) { return static_cast<unsigned long long>(v); };
    std::string runs;
    for (std::uint64_t frames : c.outageFrames) runs += (runs.empty() ? "" : ", ") + std::to_string(frames);
    // outageFrames may list fewer runs than were counted, and the dots show that some are left
    // out.
    if (c.outages > c.outageFrames.size()) runs += ", ...";
    if (runs.empty()) runs = "none";
    std::fprintf(stderr,
                 "media engine: voice of member %u: %llu frames received, %llu lost on the line, %llu late, %llu not "
                 "played in all; %llu turns rebuilt from the next frame's copy, %llu concealed (%llu of them added to "
                 "wait); %llu repeated, %llu old and %llu not voice dropped; %llu restarts; the longest run lost on the "
                 "line %llu frames; %llu runs longer than the concealment reaches (frames): %s\n",
                 uid, n(c.received), n(c.lost), n(c.late), n(c.unplayed), n(c.recovered), n(c.concealed), n(c.stretched),
                 n(c.repeated), n(c.stale), n(c.invalid), n(c.restarts), n(c.longestLoss), n(c.outages), runs.c_str());
}

// Gathers the fragments of one frame at a time and decodes it when the last one is in.
// needKeyFrame guards the decoder: a frame that builds on a lost one is not decoded, and the
// picture stands still until a key frame comes.
void UdpMediaEngine::receiveVideo(std::uint32_t uid, IoPeer& peer, const MediaChunk& chunk) {
    if (io_.hidden.count(uid)) return;
    if (!peer.hasFrame || chunk.frameId != peer.frameId) {
        // A fragment of an older frame is of no use once a newer one has begun.
        if (peer.hasFrame && mediaAhead(chunk.frameId, peer.frameId) <= 0) return;
        // A newer frame starts; an unfinished older one is lost, and with it the chain.
        if (peer.hasFrame && peer.fragmentsLeft > 0) peer.needKeyFrame = true;
        peer.hasFrame = true;
        peer.frameId = chunk.frameId;
        peer.frameIsKey = chunk.keyFrame;
        peer.fragments.assign(chunk.fragmentCount, {});
        peer.fragmentsLeft = chunk.fragmentCount;
    }
    // All fragments of a frame must agree with the one that opened it, as the slots were laid out
    // from its count.
    if (chunk.fragmentCount != peer.fragments.size() || chunk.keyFrame != peer.frameIsKey) return;
    auto& slot = peer.fragments[chunk.fragmentIndex];
    // A repeated fragment must not be counted, or the frame would seem complete with a slot still
    // empty.
    if (!slot.empty() || peer.fragmentsLeft == 0) return;
    slot = chunk.data;
    if (--peer.fragmentsLeft > 0) return;
    std::vector<std::uint8_t> frame;
    for (auto& f : peer.fragments) frame.insert(frame.end(), f.begin(), f.end());
    peer.fragments.clear();
    if (peer.needKeyFrame && !peer.frameIsKey) return;
    if (!peer.video) peer.video = Vp8Decoder::create();
    if (!peer.video) return;
    auto picture = peer.video->decodePicture(frame.data(), frame.size());
    if (!picture) {
        // The decoder has lost its reference, so the following frames would fail or show damage
        // until the next key frame.
        peer.needKeyFrame = true;
        return;
    }
    peer.needKeyFrame = false;
    auto image = std::make_shared<ui::Image>(std::move(picture), 1);
    if (!image) return;
    // Read before the flag is set, so the first picture of a member is announced once.
    const bool first = !peer.firstDecoded;
    peer.firstDecoded = true;
    const auto elapsed = static_cast<std::int64_t>((Clock::monotonic() - io_.joinStarted) * 1000);
    std::weak_ptr<UdpMediaEngine> weak = weak_from_this();
    // The picture is shared with the main queue by pointer. The receiver hears of the first one
    // before it is shown, so it can still bind a view for it.
    runOnMain([weak, uid, image, first, elapsed] {
        auto self = weak.lock();
        if (!self) return;
        if (first)
            if (auto d = self->delegate_.lock()) d->mediaEngineFirstRemoteVideoDecoded(uid, image->size(), elapsed);
        self->showRemoteFrame(uid, image);
    });
}

}  // namespace pf
