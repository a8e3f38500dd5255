/*
 * Relays voice, video and state datagrams between the members of a channel over UDP, and records a
 * channel's audio on request. start() opens the key database and the socket and starts one service
 * thread, whose run() loop carries out posted commands, hands each datagram to handle() and drops
 * idle members. A member enters through join() with a key; after that its packets count only with
 * its session number and a fresh sequence. The maps of members, channels and recordings belong to
 * the service thread, so other threads go through post(), the published copy and the atomic
 * counters. stop() ends that thread before it touches the maps itself.
 */
#include "MediaRelay.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <bitset>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <thread>

#include "Platform/Foundation/Clock.h"
#include "LessonVoiceRecording.h"
#include "Platform/Media/MediaWire.h"
#include "RelayKeyStore.h"
#include "SandboxServer.h"

namespace kvr::sandbox {

namespace {

// These go out as the code of a JoinRefused or RecordAnswer packet, where 0 means granted, so none
// of them may be 0.
constexpr std::uint16_t kMediaRelayKeyExpired = 109;
constexpr std::uint16_t kMediaRelayKeyInvalid = 110;
constexpr std::uint16_t kMediaRelayFull = 111;

// What the relay knows of one joined address. A new join makes a new record, so session, sequence
// window and voice start afresh.
struct MediaRelayMember {
    sockaddr_in addr{};
    std::string channel;
    std::uint32_t uid = 0;
    std::uint64_t session = 0;
    // The newest sequence taken, and which of the kSeen before it were: a line that reorders
    // delivers a datagram after a newer one, and only one taken before is a replay.
    static constexpr std::uint32_t kSeen = 1024;
    // A slot of `seen` is a sequence modulo kSeen, so each slot stands for one number of the
    // current window; takeSequence() clears slots as the window moves.
    std::uint32_t lastSequence = 0;
    std::bitset<kSeen> seen;
    // On the monotonic clock, unlike joinedAt, so a change of the wall clock does not make members
    // look idle.
    double lastHeard = 0;
    std::uint64_t voice = 0;  // this session's stream in a recording
    double joinedAt = 0;      // on the wall clock: where the stream's time stamps count from
    bool audioMuted = false, videoMuted = false;
};

std::uint64_t mediaRelayAddrKey(const sockaddr_in& a) {
    return static_cast<std::uint64_t>(ntohl(a.sin_addr.s_addr)) << 16 | ntohs(a.sin_port);
}

}  // namespace

struct MediaRelay::Impl {
    MediaRelayOptions options;
    sqlite3* keys = nullptr;
    int socket = -1;
    int port = 0;
    // The IPv4 address of the host the engines dial.
    std::string dialAddress = "127.0.0.1";
    std::thread thread;
    // Atomic because stop() sets it on the caller's thread while run() reads it.
    std::atomic<bool> stopping{false};
    std::atomic<std::uint64_t> dropped{0};
    std::mt19937_64 random{std::random_device{}()};

    // Service thread only.
    std::map<std::uint64_t, MediaRelayMember> members;  // by socket address
    // Holds the members' address keys by channel name. Each key must also be in `members`: the
    // loops look it up with members[key], which would create an empty member for a missing one.
    // Change both together.
    std::map<std::string, std::set<std::uint64_t>> channels;
    // By channel, from the first start: a class continued after a stop records on the same
    // track, so its file holds the whole lesson.
    std::map<std::string, std::unique_ptr<LessonVoiceRecording>> recordings;
    // Channels whose recording is paused. A channel with an entry in `recordings` and none here is
    // being recorded.
    std::set<std::string> recordingsStopped;
    std::uint64_t nextVoice = 1;
    // The voice file being written, off the service thread: one at a time, so a later
    // write of a lesson never lands before an earlier one.
    std::thread writer;
    std::atomic<std::uint64_t> written{0};

    mutable std::mutex mutex;
    // The mutex guards this queue and `published`, and nothing else.
    std::deque<std::function<void()>> commands;
    std::map<std::string, std::vector<std::uint32_t>> published;  // channels' members for other threads

    // Hands work to the service thread, which runs it at the start of its next pass; the caller
    // does not wait for it.
    void post(std::function<void()> f) {
        std::lock_guard<std::mutex> lock(mutex);
        commands.push_back(std::move(f));
    }

    // Call it on the owning thread after members change. The copy is built before the lock is
    // taken, so a reader waits only for the move.
    void publish() {
        std::map<std::string, std::vector<std::uint32_t>> copy;
        for (auto& [name, addrs] : channels)
            for (auto a : addrs) copy[name].push_back(members[a].uid);
        std::lock_guard<std::mutex> lock(mutex);
        published = std::move(copy);
    }

    void sendTo(const sockaddr_in& to, const pf::MediaPacket& p) {
        auto bytes = pf::MediaWire::encode(p);
        if (bytes.empty()) return;
        // Never blocks: when the socket's buffer is full the packet is lost, as any datagram may
        // be, rather than holding up the other members.
        [[maybe_unused]] auto n = ::sendto(socket, bytes.data(), bytes.size(), MSG_DONTWAIT,
                                           reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }

    // Starts a packet for `m`: the session is the receiver's own, while `uid` names the member it
    // tells about.
    pf::MediaPacket to(const MediaRelayMember& m, pf::MediaPacketType type, std::uint32_t uid = 0) {
        pf::MediaPacket p;
        p.type = type;
        p.session = m.session;
        p.uid = uid;
        return p;
    }

    // 0, or why the key does not let `uid` into `channel`.
    std::uint16_t checkKey(const std::string& key, const std::string& channel, std::uint32_t uid) {
        return checkKeyWith("SELECT expiresAt FROM mediaKeys WHERE channelKey = ? AND channel = ? AND mediaUid = ?",
                            key, channel, uid);
    }

    // 0, or why the key does not let `uid` record `channel`.
    std::uint16_t checkRecordingKey(const std::string& key, const std::string& channel, std::uint32_t uid) {
        return checkKeyWith(
            "SELECT expiresAt FROM recordingKeys WHERE recordingKey = ? AND channel = ? AND mediaUid = ?", key,
            channel, uid);
    }

    // `query` (one of the two above) takes the key, the channel and the uid and gives the
    // key's expiry.
    std::uint16_t checkKeyWith(const char* query, const std::string& key, const std::string& channel,
                               std::uint32_t uid) {
        // Without a database nobody is let in. The same code answers a failed query and a key that
        // belongs to another channel or uid, since the row must match all three values.
        if (!keys) return kMediaRelayKeyInvalid;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(keys, query, -1, &stmt, nullptr) != SQLITE_OK) return kMediaRelayKeyInvalid;
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, channel.data(), static_cast<int>(channel.size()), SQLITE_TRANSIENT);
        // Bound as 64 bits because a uid above 2147483647 does not fit the signed 32-bit binding.
        sqlite3_bind_int64(stmt, 3, uid);
        std::uint16_t result = kMediaRelayKeyInvalid;
        if (sqlite3_step(stmt) == SQLITE_ROW)
            result = sqlite3_column_double(stmt, 0) > pf::Clock::now() ? 0 : kMediaRelayKeyExpired;
        sqlite3_finalize(stmt);
        return result;
    }

    // The class's start on the wall clock as the app server recorded it; now when it has
    // none (or one to come), so the track starts with the recording.
    double classStart(const std::string& channel) {
        const double now = pf::Clock::now();
        double start = now;
        sqlite3_stmt* stmt = nullptr;
        if (keys && sqlite3_prepare_v2(keys, "SELECT startTime FROM sharedClassTimes WHERE courseId = ?", -1, &stmt,
                                       nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, channel.data(), static_cast<int>(channel.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW) {
                // The column is in milliseconds: 1700000000000 becomes 1700000000 s. A start of 0,
                // one in the future or one at least four hours back is passed over; from the last,
                // the track would be full before its first frame.
                const double at = static_cast<double>(sqlite3_column_int64(stmt, 0)) / 1000.0;
                if (at > 0 && at <= now && now - at < LessonVoiceRecording::kMaxSeconds) start = at;
            }
        }
        // Also reached when the statement was not made; finalizing a null statement does nothing.
        sqlite3_finalize(stmt);
        return start;
    }

    // Writes what the channel's recording holds so far, on a thread of its own.
    void writeRecording(const std::string& channel) {
        auto found = recordings.find(channel);
        const std::string path = voicePath(options.recordingsDirectory, channel);
        if (found == recordings.end() || path.empty()) return;
        // Fills the track with silence up to now, so the file lasts until this moment even if the
        // last speaker stopped long before.
        found->second->extendTo(pf::Clock::now());
        if (found->second->seconds() <= 0) return;
        // The track as far as it goes, on disk: the writer reads it from there.
        auto track = std::make_shared<LessonVoiceRecording::Track>(found->second->track());
        // Waits for the previous write. Besides keeping the order, this is required by
        // std::thread: assigning over one that is still joinable ends the program.
        if (writer.joinable()) writer.join();
        // The thread has its own path and a shared hold on the track, and of the relay it uses
        // only the atomic `written`. It reads the spool file, so the recording must outlive it.
        writer = std::thread([this, track, path] {
            std::error_code ec;
            std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
            std::string error;
            if (LessonVoiceRecording::write(*track, path, &error))
                ++written;
            else
                std::fprintf(stderr, "media relay: the lesson's sound was not written: %s\n", error.c_str());
        });
    }

    void record(std::uint64_t addr, const MediaRelayMember& m, const pf::MediaPacket& p) {
        pf::MediaPacket answer = to(m, pf::MediaPacketType::RecordAnswer);
        answer.recording = p.recording;
        // Without a folder for recordings each request is refused, whatever its key.
        answer.code = options.recordingsDirectory.empty() ? kMediaRelayKeyInvalid
                                                          : checkRecordingKey(p.key, m.channel, m.uid);
        // Sent before any work is done, so the member does not wait while a file is written.
        sendTo(m.addr, answer);
        (void)addr;
        if (answer.code != 0) return;
        if (p.recording) {
            // A recording already on goes on: a start again (a rejoin) adds nothing; a
            // stopped one goes on where it stopped (a continued class).
            if (!recordings.count(m.channel)) {
                // The track's time 0 is fixed here, once; a later restart keeps it, and the pause
                // in between is silence.
                auto recording = std::make_unique<LessonVoiceRecording>(classStart(m.channel),
                                                                        spoolPath(options.recordingsDirectory, m.channel));
                std::string why;
                // A recording without its file is still put in the map, so the failure is printed
                // here once, not on each start request; a write of it later fails with the same
                // reason.
                if (!recording->ok(&why)) std::fprintf(stderr, "media relay: %s\n", why.c_str());
                recordings[m.channel] = std::move(recording);
            }
            // From here on handle() adds audio to the track again.
            recordingsStopped.erase(m.channel);
            return;
        }
        // A stop again writes nothing more.
        if (!recordings.count(m.channel) || !recordingsStopped.insert(m.channel).second) return;
        writeRecording(m.channel);
    }

    // Forgets the member at `addr`; the others hear it left for `reason`.
    void remove(std::uint64_t addr, std::uint8_t reason) {
        auto found = members.find(addr);
        if (found == members.end()) return;
        // Copied because the erase below destroys the record, and the notices still need its
        // channel and uid.
        MediaRelayMember gone = found->second;
        members.erase(found);
        auto& channel = channels[gone.channel];
        channel.erase(addr);
        for (auto other : channel) {
            auto p = to(members[other], pf::MediaPacketType::PeerLeft, gone.uid);
            p.reason = reason;
            sendTo(members[other].addr, p);
        }
        // Empty channels are not kept, so the map holds only those in use.
        if (channel.empty()) {
            channels.erase(gone.channel);
            // Nobody is left to stop it: what it holds is written, and it goes on if they return.
            if (!recordingsStopped.count(gone.channel)) writeRecording(gone.channel);
        }
        publish();
    }

    void join(const sockaddr_in& from, std::uint64_t addr, const pf::MediaPacket& p) {
        auto known = members.find(addr);
        if (known != members.end()) {
            // A repeated join of the same member is answered again; another one replaces it.
            if (known->second.channel == p.channel && known->second.uid == p.uid) {
                // The session stays the same, so an engine whose first answer was lost still ends
                // up with the number the relay expects.
                sendTo(from, to(known->second, pf::MediaPacketType::JoinAccepted, p.uid));
                return;
            }
            // One address is one member, so its former self leaves first, and the others are told
            // even if the new join is then refused.
            remove(addr, 0);
        }
        pf::MediaPacket refused;
        refused.type = pf::MediaPacketType::JoinRefused;
        if (std::uint16_t code = checkKey(p.key, p.channel, p.uid)) {
            refused.code = code;
            sendTo(from, refused);
            return;
        }
        // The same member from another address (it reconnected) takes over quietly.
        for (auto a : channels[p.channel])
            if (members[a].uid == p.uid) {
                // The others get no PeerLeft, only the PeerJoined further down for the same uid.
                // The set is changed while it is being walked, so the loop must end here.
                members.erase(a);
                channels[p.channel].erase(a);
                break;
            }
        auto& channel = channels[p.channel];
        // Counted without the newcomer: with a limit of 2 and two members present, a third is
        // refused. The lookup above may have made an empty channel, which is taken out again.
        if (channel.size() >= options.maxMembersPerChannel || members.size() >= options.maxMembers) {
            if (channel.empty()) channels.erase(p.channel);
            refused.code = kMediaRelayFull;
            sendTo(from, refused);
            return;
        }
        MediaRelayMember m;
        m.addr = from;
        m.channel = p.channel;
        m.uid = p.uid;
        // 0 is what a record holds before it has a session, so it is not given out.
        do m.session = random(); while (m.session == 0);
        // The join's own sequence starts the window, so the packets after it are measured from
        // there.
        m.lastSequence = p.sequence;
        m.lastHeard = pf::Clock::monotonic();
        // A rejoin gets a new number, so its time stamps, which count from the new join, are not
        // taken as going on from the old stream.
        m.voice = nextVoice++;
        m.joinedAt = pf::Clock::now();
        sendTo(from, to(m, pf::MediaPacketType::JoinAccepted, m.uid));
        // The newcomer is not in the set yet, so this reaches only the others. It learns of each
        // member and what that one has muted; the others learn of it.
        for (auto other : channel) {
            const MediaRelayMember& o = members[other];
            auto toNew = to(m, pf::MediaPacketType::PeerJoined, o.uid);
            toNew.audioMuted = o.audioMuted;
            toNew.videoMuted = o.videoMuted;
            sendTo(from, toNew);
            sendTo(o.addr, to(o, pf::MediaPacketType::PeerJoined, m.uid));
        }
        // The record goes in together with its key in the channel's set.
        members[addr] = m;
        channel.insert(addr);
        publish();
    }

    void handle(const sockaddr_in& from, const std::uint8_t* data, std::size_t size) {
        auto p = pf::MediaWire::parse(data, size);
        // Only what an engine sends is taken.
        if (!p || (p->type != pf::MediaPacketType::Join && p->type != pf::MediaPacketType::Leave &&
                   p->type != pf::MediaPacketType::Keepalive && p->type != pf::MediaPacketType::Media &&
                   p->type != pf::MediaPacketType::State && p->type != pf::MediaPacketType::Record)) {
            // Counts what could not be read, and further down what came from an unknown address,
            // with a wrong session or a sequence already used.
            ++dropped;
            return;
        }
        const std::uint64_t addr = mediaRelayAddrKey(from);
        if (p->type == pf::MediaPacketType::Join) {
            join(from, addr, *p);
            return;
        }
        auto found = members.find(addr);
        // The order matters: takeSequence() marks the number as used, so it runs only once the
        // session has matched. Otherwise a packet with a wrong session could use up a number that
        // a real one still needs.
        if (found == members.end() || found->second.session != p->session || !takeSequence(found->second, p->sequence)) {
            ++dropped;
            return;
        }
        MediaRelayMember& m = found->second;
        // Any accepted packet counts as a sign of life, not just a Keepalive.
        m.lastHeard = pf::Clock::monotonic();
        switch (p->type) {
            case pf::MediaPacketType::Leave:
                // This destroys the record `m` refers to, so nothing may use `m` afterwards.
                remove(addr, 0);
                return;
            case pf::MediaPacketType::Keepalive:
                sendTo(from, to(m, pf::MediaPacketType::KeepaliveAck));
                return;
            case pf::MediaPacketType::State:
                // Remembered as well as passed on, because join() tells later members about it.
                m.audioMuted = p->audioMuted;
                m.videoMuted = p->videoMuted;
                for (auto other : channels[m.channel]) {
                    if (other == addr) continue;
                    auto s = to(members[other], pf::MediaPacketType::PeerState, m.uid);
                    s.audioMuted = m.audioMuted;
                    s.videoMuted = m.videoMuted;
                    sendTo(members[other].addr, s);
                }
                return;
            case pf::MediaPacketType::Record:
                record(addr, m, *p);
                return;
            case pf::MediaPacketType::Media:
                // Only audio is recorded, and only while the channel's recording is on. The
                // arrival time goes along so the track can judge whether the stamps fit the
                // stream's start.
                if (p->chunk.kind == pf::MediaKind::Audio)
                    if (auto r = recordings.find(m.channel);
                        r != recordings.end() && !recordingsStopped.count(m.channel))
                        r->second->add(m.voice, p->chunk.data.data(), p->chunk.data.size(), p->chunk.timestampMs,
                                       m.joinedAt, pf::Clock::now());
                for (auto other : channels[m.channel]) {
                    if (other == addr) continue;
                    auto f = to(members[other], pf::MediaPacketType::MediaFrom, m.uid);
                    // The sender's sequence is kept, so a receiver can see gaps and reordering in
                    // that member's stream.
                    f.sequence = p->sequence;
                    f.chunk = p->chunk;
                    sendTo(members[other].addr, f);
                }
                return;
            default:
                return;
        }
    }

    // Whether a member's datagram is new: newer than the newest, or within the window
    // behind it and not taken before.
    static bool takeSequence(MediaRelayMember& m, std::uint32_t sequence) {
        // Taken as a signed 32-bit distance, so the count may wrap: from 4294967295 to 1 is 2
        // ahead.
        const std::int64_t ahead = static_cast<std::int32_t>(sequence - m.lastSequence);
        if (ahead > 0) {
            if (ahead >= MediaRelayMember::kSeen) {
                // A jump this long leaves the whole old window behind, so no slot means anything
                // any more.
                m.seen.reset();
            } else {
                // The slots of skipped numbers still hold marks from 1024 earlier. Going from 100
                // to 104 clears 101 to 103, so 102 is taken when it comes late, and refused when
                // it comes again.
                for (std::int64_t i = 1; i < ahead; ++i) m.seen.reset((m.lastSequence + i) % MediaRelayMember::kSeen);
            }
            m.lastSequence = sequence;
            m.seen.set(sequence % MediaRelayMember::kSeen);
            return true;
        }
        // A number 1023 behind can still be told apart; one 1024 behind would share its slot with
        // the newest, so it is refused as too old.
        if (ahead <= -static_cast<std::int64_t>(MediaRelayMember::kSeen) || ahead == 0 ||
            m.seen.test(sequence % MediaRelayMember::kSeen))
            return false;
        m.seen.set(sequence % MediaRelayMember::kSeen);
        return true;
    }

    void evictIdle() {
        const double now = pf::Clock::monotonic();
        // Collected first because remove() erases from `members`, which would break the walk over
        // it.
        std::vector<std::uint64_t> idle;
        for (auto& [addr, m] : members)
            if (now - m.lastHeard > options.idleTimeout) idle.push_back(addr);
        for (auto addr : idle) remove(addr, 1);
    }

    void run() {
        std::uint8_t buffer[2048];
        while (!stopping) {
            std::deque<std::function<void()>> tasks;
            {
                std::lock_guard<std::mutex> lock(mutex);
                // Swapped out so the commands run without the lock; other threads can post
                // meanwhile, and a command may post another for the next pass.
                tasks.swap(commands);
            }
            for (auto& t : tasks) t();
            // Waits at most 20 ms for a datagram, which bounds how long a posted command or stop()
            // waits on a quiet socket.
            pollfd fd{socket, POLLIN, 0};
            ::poll(&fd, 1, 20);
            // Takes at most 512 datagrams a pass, so steady traffic cannot keep commands, idle
            // checks and stopping from their turn.
            for (int i = 0; i < 512; ++i) {
                sockaddr_in from{};
                socklen_t len = sizeof from;
                const ssize_t n = ::recvfrom(socket, buffer, sizeof buffer, MSG_DONTWAIT,
                                             reinterpret_cast<sockaddr*>(&from), &len);
                // Mostly this means nothing is waiting; another error also just ends this pass.
                if (n < 0) break;
                if (len != sizeof from || from.sin_family != AF_INET) continue;
                handle(from, buffer, static_cast<std::size_t>(n));
            }
            evictIdle();
        }
    }
};

MediaRelay::MediaRelay(MediaRelayOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
}

std::shared_ptr<MediaRelay> MediaRelay::create(MediaRelayOptions options) {
    return std::shared_ptr<MediaRelay>(new MediaRelay(std::move(options)));
}

std::shared_ptr<MediaRelay> MediaRelay::createForSandbox(const SandboxServer& sandbox) {
    MediaRelayOptions options;
    // The relay looks up keys and class times in the sandbox server's own database, so both must
    // use the same data directory.
    options.keyDatabase = sandbox.dataDirectory() + "/sandbox.db";
    options.recordingsDirectory = sandbox.dataDirectory() + "/recordings";
    options.listenAddress = sandbox.listenAddress();
    options.host = sandbox.host();
    return create(std::move(options));
}

MediaRelay::~MediaRelay() { stop(); }

bool MediaRelay::start(int port, std::string* error) {
    auto& d = *impl_;
    // An open socket is the mark of a running relay, for stop() as well.
    if (d.socket >= 0) {
        if (error) *error = "already running";
        return false;
    }
    d.keys = openRelayKeyStore(d.options.keyDatabase, error);
    if (!d.keys) return false;
    d.socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    const std::string listen = d.options.listenAddress.empty() ? "127.0.0.1" : d.options.listenAddress;
    // Without a host the engines are sent to the listen address itself.
    const std::string host = d.options.host.empty() ? listen : d.options.host;
    // The engine dials an IPv4 address: a host name is looked up here, once.
    d.dialAddress.clear();
    // An address already in numbers is used as it stands, with no lookup.
    if (in_addr probe{}; inet_pton(AF_INET, host.c_str(), &probe) == 1) {
        d.dialAddress = host;
    } else {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* found = nullptr;
        if (getaddrinfo(host.c_str(), nullptr, &hints, &found) == 0 && found) {
            char text[INET_ADDRSTRLEN] = {};
            if (inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr, text, sizeof text))
                d.dialAddress = text;
        }
        if (found) freeaddrinfo(found);
    }
    if (d.dialAddress.empty() || inet_pton(AF_INET, listen.c_str(), &addr.sin_addr) != 1) {
        if (error) *error = "no IPv4 address for " + (d.dialAddress.empty() ? host : listen);
        sqlite3_close(d.keys);
        d.keys = nullptr;
        return false;
    }
    socklen_t len = sizeof addr;
    // With port 0 the system picks a free one, and getsockname() reads back which, so port() and
    // address() give the real number.
    if (d.socket < 0 || ::bind(d.socket, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(d.socket, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (error) *error = "cannot listen";
        if (d.socket >= 0) ::close(d.socket);
        d.socket = -1;
        sqlite3_close(d.keys);
        d.keys = nullptr;
        return false;
    }
    d.port = ntohs(addr.sin_port);
    // An earlier stop() left this set, and run() would end at once.
    d.stopping = false;
    // Started last: the thread uses the socket and the database from its first pass, so both must
    // be ready.
    d.thread = std::thread([&d] { d.run(); });
    return true;
}

void MediaRelay::stop() {
    auto& d = *impl_;
    if (d.socket < 0) return;
    d.stopping = true;
    // Once the thread has ended, the maps can be used from here without a lock.
    if (d.thread.joinable()) d.thread.join();
    // Recordings still going are written as if stopped now; paused ones were written when they
    // stopped.
    for (auto& [channel, recording] : d.recordings)
        if (!d.recordingsStopped.count(channel)) d.writeRecording(channel);
    // The writer reads the tracks' files, which go with their recordings.
    if (d.writer.joinable()) d.writer.join();
    // Deletes the spool files, so a recording after a new start() begins on a fresh track.
    d.recordings.clear();
    d.recordingsStopped.clear();
    ::close(d.socket);
    d.socket = -1;
    d.members.clear();
    d.channels.clear();
    // With the channels cleared this publishes an empty list, so members() does not go on naming
    // those who were connected.
    d.publish();
    sqlite3_close(d.keys);
    d.keys = nullptr;
}

int MediaRelay::port() const { return impl_->port; }

std::string MediaRelay::address() const { return impl_->dialAddress + ":" + std::to_string(port()); }

std::string MediaRelay::clientConfigText() const {
    return nlohmann::json{{"media", {{"relayAddress", address()}}}}.dump();
}

// Returns before the member is gone, as the service thread does the removal. An unknown channel or
// uid is passed over.
void MediaRelay::dropMember(const std::string& channel, std::uint32_t uid) {
    Impl* d = impl_.get();
    d->post([d, channel, uid] {
        auto found = d->channels.find(channel);
        if (found == d->channels.end()) return;
        for (auto addr : found->second)
            if (d->members[addr].uid == uid) {
                // The others see reason 1, as for an idle member. The removal changes the set
                // being walked, so the command returns right after.
                d->remove(addr, 1);
                return;
            }
    });
}

// Reads the published copy, so it can be called from any thread and may be a moment behind the
// service thread.
std::vector<std::uint32_t> MediaRelay::members(const std::string& channel) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    auto found = impl_->published.find(channel);
    return found == impl_->published.end() ? std::vector<std::uint32_t>{} : found->second;
}

std::uint64_t MediaRelay::droppedCount() const { return impl_->dropped; }

std::uint64_t MediaRelay::recordingsWritten() const { return impl_->written; }

std::string MediaRelay::spoolPath(const std::string& recordingsDirectory, const std::string& lesson) {
    const std::string voice = voicePath(recordingsDirectory, lesson);
    // Swaps the ending: "voice.mp4" becomes "voice.pcm" in the same folder. A refused name stays
    // empty.
    return voice.empty() ? "" : voice.substr(0, voice.size() - 3) + "pcm";
}

std::string MediaRelay::voicePath(const std::string& recordingsDirectory, const std::string& lesson) {
    // An empty result means there is no place for such a lesson, and callers must check for it:
    // writeRecording() then writes nothing.
    if (recordingsDirectory.empty() || lesson.empty() || lesson.size() > pf::MediaWire::kMaxChannelBytes) return "";
    // Lesson ids only: no name of a folder of its own ("..") or a path.
    for (unsigned char c : lesson)
        if (!std::isalnum(c) && c != '_' && c != '-') return "";
    return recordingsDirectory + "/" + lesson + "/voice.mp4";
}

}  // namespace kvr::sandbox
