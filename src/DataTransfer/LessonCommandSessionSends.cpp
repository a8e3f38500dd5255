// The commands that wait for the channel while the connection is away, and the check that
// takes a command sent again after its acknowledgement was lost only once.
#include <algorithm>
#include <cstdio>
#include <utility>
#include <nlohmann/json.hpp>

#include "DataTransfer/CourseChat.h"
#include "DataTransfer/DorezAzaZoridad.h"
#include "DataTransfer/LessonCommandFrame.h"
#include "DataTransfer/LessonCommandSession.h"
#include "DataTransfer/LessonSenderRules.h"
#include "Platform/Signalling/SignalClient.h"

namespace kvr {

void LessonCommandSession::send(const std::string& name, const nlohmann::json& data, bool compressed, Done success,
                                Done fail, std::function<void(bool)> kept) {
    auto session = session_.lock();
    if (!session) {
        if (kept) kept(false);
        return;
    }
    // A parent by class code only listens (it asks for the current page, nothing else);
    // the others drop whatever else it would send.
    if (isListener() && !LessonSenderRules::isListenerCommand(name, data)) {
        if (fail) fail();
        if (kept) kept(false);
        return;
    }
    // What a caller waits to hear the result of is answered as it is; the board, the class
    // orders and typed lines wait for the connection when it is away. Those carry a send
    // id, so that one sent again after its acknowledgement was lost is taken once.
    const bool waits = !success && !fail && waitsWhileAway(name);
    nlohmann::json envelope = LessonCommandFrame::envelope(name, data);
    const std::uint64_t seq = waits ? nextSeq_++ : 0;
    if (waits) {
        envelope["SendRunKey"] = sendRun_;
        envelope["SendSeqKey"] = seq;
    }
    auto text = LessonCommandFrame::envelopeText(envelope);
    if (text && compressed) text = LessonCommandFrame::gzipFrame(*text);
    if (!text) {
        std::fprintf(stderr, "Got an error: %s\n", name.c_str());
        if (fail) fail();
        if (kept) kept(false);
        return;
    }
    if (waits) {
        sendWaiting(session, WaitingCommand{seq, std::move(*text), std::move(kept)});
        return;
    }
    session->sendChannelMessageSuccessFail(*text, std::move(success), std::move(fail));
}

bool LessonCommandSession::waitsWhileAway(const std::string& name) {
    static const char* const names[] = {"data_name_action", "data_name_clean", "data_name_select", "data_name_scroll",
                                        "send_conf_image_url", "data_name_coursestate", "chat", "send_mute",
                                        "send_conf_image_url_confirm"};
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

void LessonCommandSession::sendWaiting(const std::shared_ptr<DorezAzaZoridad>& session, WaitingCommand command) {
    // While earlier ones wait, a later one waits behind them. The client answers a send
    // made while it is offline with a refusal at once.
    if (!linkUp_ || !outbox_.empty()) {
        keepWaiting(std::move(command));
        return;
    }
    std::weak_ptr<LessonCommandSession> weak = weak_from_this();
    auto held = std::make_shared<WaitingCommand>(std::move(command));
    session->sendChannelMessageResult(held->text, [weak, held, lesson = lesson_](int code) {
        auto self = weak.lock();
        // Refused after its classroom closed: it belongs to that lesson, not to the next.
        if (!self || code == 0 || self->lesson_ != lesson) {
            if (auto done = std::exchange(held->done, nullptr)) done(code == 0);
            return;
        }
        auto session = self->session_.lock();
        // Refused for the connection (gone, or not in the channel yet): sent again once it
        // is back. Anything else (too large, malformed) would be refused again.
        if (code == pf::kSignalSendNotOnline || code == pf::kSignalSendNotInChannel || !session ||
            !session->isOnline()) {
            self->linkUp_ = false;
            self->keepWaiting(std::move(*held));
        } else if (auto done = std::exchange(held->done, nullptr)) {
            done(false);
        }
    });
}

void LessonCommandSession::keepWaiting(WaitingCommand command) {
    if (command.seq < lessonFirstSeq_) {
        if (command.done) command.done(false);
        return;
    }
    if (outbox_.size() >= kMaxWaitingCommands) {
        log("sendMsg", "离线待发消息过多, 丢弃最早的一条");
        auto done = std::move(outbox_.front().done);
        outbox_.erase(outbox_.begin());
        if (done) done(false);
    }
    // In the order they were sent: a refusal of one sent earlier may come after a later one
    // already waits.
    auto at = std::upper_bound(outbox_.begin(), outbox_.end(), command.seq,
                               [](std::uint64_t seq, const WaitingCommand& c) { return seq < c.seq; });
    outbox_.insert(at, std::move(command));
}

void LessonCommandSession::enterLesson(const std::string& lesson) {
    const bool sameLesson = !lesson.empty() && lesson == outboxLesson_;
    std::vector<WaitingCommand> kept;
    if (sameLesson) kept = std::exchange(outbox_, {});
    // Whatever else waits is told it did not go: another lesson's lines turn failed.
    resetLessonState();
    outboxLesson_ = lesson;
    if (!sameLesson) ownLines_.clear();
    if (kept.empty()) return;
    // Still this lesson's: they wait for the channel's join, in the order they were sent.
    lessonFirstSeq_ = std::min(lessonFirstSeq_, kept.front().seq);
    outbox_ = std::move(kept);
    linkUp_ = false;
}

void LessonCommandSession::keepOwnLine(const std::shared_ptr<CourseChat>& chat) {
    if (!chat) return;
    std::erase_if(ownLines_, [&](const std::shared_ptr<CourseChat>& line) {
        return line == chat || line->sendState() == CourseChat::SendState::Sent;
    });
    if (chat->sendState() == CourseChat::SendState::Sent) return;
    if (ownLines_.size() >= kMaxOwnLinesKept) ownLines_.erase(ownLines_.begin());
    ownLines_.push_back(chat);
}

std::vector<std::shared_ptr<CourseChat>> LessonCommandSession::ownLinesLeftIn(const std::string& lesson) {
    std::erase_if(ownLines_, [](const std::shared_ptr<CourseChat>& line) {
        return line->sendState() == CourseChat::SendState::Sent;
    });
    if (lesson.empty() || lesson != outboxLesson_) return {};
    return ownLines_;
}

void LessonCommandSession::channelJoinedAgain() {
    linkUp_ = true;
    auto session = session_.lock();
    if (!session || outbox_.empty()) return;
    auto waiting = std::move(outbox_);
    outbox_.clear();
    for (auto& command : waiting) sendWaiting(session, std::move(command));
}

bool LessonCommandSession::SeenSends::take(std::uint64_t seq) {
    if (seq > highest) {
        // The marks that fall out of the window are cleared for the sequences entering it.
        if (seq - highest >= kWindow)
            std::fill(seen.begin(), seen.end(), false);
        else
            for (std::uint64_t s = highest + 1; s < seq; ++s) seen[s % kWindow] = false;
        highest = seq;
        seen[seq % kWindow] = true;
        return true;
    }
    if (highest - seq >= kWindow || seen[seq % kWindow]) return false;
    seen[seq % kWindow] = true;
    return true;
}

bool LessonCommandSession::isRepeatedSend(const nlohmann::json& envelope, const std::string& account) {
    const auto run = envelope.find("SendRunKey");
    const auto seq = envelope.find("SendSeqKey");
    if (run == envelope.end() || seq == envelope.end() || !run->is_string() || !seq->is_number_unsigned() ||
        run->get_ref<const std::string&>().size() > 64 || account.empty())
        return false;
    const std::uint64_t n = seq->get<std::uint64_t>();
    auto found = seenSends_.find(account);
    if (found == seenSends_.end() && seenSends_.size() >= kMaxSendersKept) seenSends_.erase(seenSends_.begin());
    SeenSends& seen = found == seenSends_.end() ? seenSends_[account] : found->second;
    if (found == seenSends_.end() || seen.run != run->get_ref<const std::string&>()) {
        // First heard, or the member started again.
        seen = SeenSends{};
        seen.run = run->get<std::string>();
        seen.highest = n;
        seen.seen[n % SeenSends::kWindow] = true;
        return false;
    }
    return !seen.take(n);
}

}  // namespace kvr
