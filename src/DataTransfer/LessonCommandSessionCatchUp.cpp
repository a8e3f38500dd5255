// The board handed to a member who was away: the teacher's pieces sent, the member's taken
// and applied, and strokes cut to fit a frame.
#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <utility>
#include <nlohmann/json.hpp>

#include "CourseHandle/DoodleAction.h"
#include "DataTransfer/DorezAzaZoridad.h"
#include "DataTransfer/LessonBoardState.h"
#include "DataTransfer/LessonCommandFrame.h"
#include "DataTransfer/LessonCommandSession.h"
#include "DataTransfer/RecieveOperator.h"
#include "Platform/Foundation/RunLoop.h"
#include "RVUtils/NSCategory/NSDictionaryCategory.h"

namespace kvr {

namespace {

using Dic = NSDictionaryCategory;

std::size_t strokeFrameBytes(const DoodleAction& stroke) {
    auto text = LessonCommandFrame::envelopeText(LessonCommandFrame::envelope("data_name_action", stroke.toDictionary()));
    return text ? text->size() : std::numeric_limits<std::size_t>::max();
}

// Bytes of a point's two numbers as the envelope writes them.
std::size_t strokePointNumberBytes(const PositionObject& point) {
    return nlohmann::json(point.x).dump().size() + nlohmann::json(point.y).dump().size();
}

// A point's text never reaches this (two numbers of at most 24 characters and their frame):
// a stroke below the limit by this bound needs no measuring.
constexpr std::size_t kStrokePointMostBytes = 160;
constexpr std::size_t kStrokeFrameMostOverhead = 1024;

std::shared_ptr<DoodleAction> strokeWithPoints(const DoodleAction& stroke, std::vector<PositionObject> points) {
    auto piece = DoodleAction::create();
    piece->setActionType(stroke.actionType());
    piece->setWidth(stroke.width());
    piece->setPageId(stroke.pageId());
    piece->setType(stroke.type());
    piece->setPointsArr(std::move(points));
    return piece;
}

}  // namespace

// A stroke whose frame would pass the receivers' limit goes as several: a shape needs only
// its two ends; a line is cut into runs that share their end points, so the pieces draw
// the same line.
std::vector<std::shared_ptr<DoodleAction>> LessonCommandSession::strokePiecesWithinFrame(
    const std::shared_ptr<DoodleAction>& stroke, std::size_t limit) {
    const auto& points = stroke->pointsArr();
    if (!points || points->size() < 3) return {stroke};
    if (points->size() <= (limit - std::min(limit, kStrokeFrameMostOverhead)) / kStrokePointMostBytes) return {stroke};
    // Every point adds the same frame around its two numbers: measured on the stroke's own
    // first points, the text's size follows without writing the whole stroke.
    std::vector<std::size_t> numberBytes(points->size());
    std::size_t numbers = 0;
    for (std::size_t i = 0; i < points->size(); ++i) numbers += numberBytes[i] = strokePointNumberBytes((*points)[i]);
    const std::size_t two = strokeFrameBytes(*strokeWithPoints(*stroke, {(*points)[0], (*points)[1]}));
    const std::size_t three =
        strokeFrameBytes(*strokeWithPoints(*stroke, {(*points)[0], (*points)[1], (*points)[2]}));
    // A text that does not follow that shape is measured whole, and cut as if each point
    // took the most it can.
    std::size_t perPoint = kStrokePointMostBytes, base = kStrokeFrameMostOverhead;
    if (three >= two + numberBytes[2] && two >= 2 * (three - two - numberBytes[2]) + numberBytes[0] + numberBytes[1]) {
        perPoint = three - two - numberBytes[2];
        base = two - 2 * perPoint - numberBytes[0] - numberBytes[1];
        if (base + perPoint * points->size() + numbers <= limit) return {stroke};
    } else if (strokeFrameBytes(*stroke) <= limit) {
        return {stroke};
    }
    if ((stroke->type() & DoodleAction::kShapeMask) != 0 && !stroke->isEraser() &&
        (stroke->type() & DoodleAction::kTypePen) == 0)
        return {strokeWithPoints(*stroke, {points->front(), points->back()})};
    // Runs of at most three quarters of the limit, each sharing its first point with the
    // end of the run before.
    const std::size_t most = limit / 4 * 3;
    std::vector<std::shared_ptr<DoodleAction>> pieces;
    std::size_t from = 0;
    while (from + 1 < points->size()) {
        std::size_t to = from, run = base;
        while (to < points->size() && (to < from + 2 || run + perPoint + numberBytes[to] <= most))
            run += perPoint + numberBytes[to++];
        pieces.push_back(strokeWithPoints(*stroke, {points->begin() + static_cast<std::ptrdiff_t>(from),
                                                    points->begin() + static_cast<std::ptrdiff_t>(to)}));
        from = to - 1;
    }
    return pieces;
}

struct LessonCommandSession::BoardPagesSend {
    std::string account;
    // Until the pieces are built; the first goes out in the turn the build ends.
    std::unique_ptr<LessonBoardState::PieceBuilder> builder;
    std::vector<nlohmann::json> pieces;
    std::size_t next = 0, inFlight = 0;
    bool failed = false;
};

void LessonCommandSession::resetLessonState() {
    ++lesson_;
    boardState_.reset();
    // What still waits belongs to the lesson left: its senders hear it did not go.
    auto dropped = std::move(outbox_);
    outbox_.clear();
    for (auto& command : dropped)
        if (command.done) command.done(false);
    lessonFirstSeq_ = nextSeq_;
    // The board left behind goes to no one further.
    for (auto& [account, send] : boardSends_)
        if (auto going = send.lock()) going->failed = true;
    boardSends_.clear();
    linkUp_ = true;
    assembly_.clear();
    catchUpAsked_ = false;
    catchUpPending_.clear();
    turnedSinceCatchUp_ = false;
}

// --- The board handed to a member who was away -------------------------------------------

void LessonCommandSession::sendBoardPagesToAccount(const std::string& account, const std::string& photos,
                                                   std::int32_t pageShown) {
    auto session = session_.lock();
    if (!session || account.empty() || isListener()) return;
    auto send = std::make_shared<BoardPagesSend>();
    send->account = account;
    // The member asked again: the answer on its way stops where it is, the new one holds all.
    std::erase_if(boardSends_, [](const auto& entry) { return entry.second.expired(); });
    if (auto earlier = boardSends_[account].lock()) earlier->failed = true;
    boardSends_[account] = send;
    if (boardState_.overflowed()) {
        // Past the receivers' limits no one would take it whole: the member keeps its own
        // board and the page, which the request's other answer hands it.
        send->failed = true;
        log("sendMsg", "白板补发超出上限");
        return;
    }
    // A member takes what reaches it before the first piece to be in the pieces: the board
    // as it is now, and every change until the build ends (each went out live before it).
    send->builder = std::make_unique<LessonBoardState::PieceBuilder>(boardState_.pages(), account, nextSyncId_++,
                                                                     pageShown, photos);
    buildBoardPieces(send);
}

void LessonCommandSession::buildBoardPieces(const std::shared_ptr<BoardPagesSend>& send) {
    if (send->failed || !send->builder) return;
    if (send->builder->changes() > kMaxCatchUpPending) {
        // A board changing faster than it is built: the member asks again when it hears nothing.
        send->failed = true;
        log("sendMsg", "白板补发超出上限");
        return;
    }
    if (!send->builder->step(boardBuildSliceSeconds_)) {
        std::weak_ptr<LessonCommandSession> weak = weak_from_this();
        pf::RunLoop::main().post([weak, send] {
            if (auto self = weak.lock()) self->buildBoardPieces(send);
        });
        return;
    }
    send->pieces = send->builder->takePieces();
    send->builder.reset();
    for (std::size_t i = 0; i < kBoardPiecesInFlight; ++i) sendBoardPiece(send);
}

void LessonCommandSession::forEachBoardBuild(const std::function<void(LessonBoardState::PieceBuilder&)>& change) {
    for (auto& [account, weak] : boardSends_)
        if (auto send = weak.lock(); send && !send->failed && send->builder) change(*send->builder);
}

void LessonCommandSession::sendBoardPiece(const std::shared_ptr<BoardPagesSend>& send) {
    auto session = session_.lock();
    if (!session || send->failed || send->next >= send->pieces.size()) return;
    auto text = LessonCommandFrame::envelopeText(
        LessonCommandFrame::envelope(LessonBoardState::kCommand, send->pieces[send->next]));
    if (text) text = LessonCommandFrame::gzipFrame(*text);
    // Each piece's text is let go once it is written.
    send->pieces[send->next++] = nullptr;
    if (!text) {
        send->failed = true;
        return;
    }
    ++send->inFlight;
    std::weak_ptr<LessonCommandSession> weak = weak_from_this();
    session->sendPeerMessageToAccountResult(send->account, *text, [weak, send](int code) {
        --send->inFlight;
        auto self = weak.lock();
        if (!self) return;
        if (code != 0) {
            // The member is gone again: it asks anew when it is back.
            send->failed = true;
            self->log("sendMsg", "白板补发失败", [&](nlohmann::json& extra) { extra["ecode"] = code; });
            return;
        }
        self->sendBoardPiece(send);
    });
}

void LessonCommandSession::noteBoardChange(std::int32_t page, std::shared_ptr<DoodleAction> stroke, bool own) {
    if (stroke)
        boardState_.addStroke(stroke);
    else
        boardState_.clearPage(page);
    if (!boardSends_.empty())
        forEachBoardBuild([&](LessonBoardState::PieceBuilder& build) {
            if (stroke)
                build.addStroke(stroke);
            else
                build.clearPage(page);
        });
    // Kept for the catch-up awaited: the own since the request, the received since its
    // first piece (what came before it, the teacher's pieces hold).
    if (!(own ? catchUpAsked_ || assembly_.started() : assembly_.started())) return;
    if (catchUpPending_.size() >= kMaxCatchUpPending) {
        assembly_.clear();
        catchUpAsked_ = false;
        catchUpPending_.clear();
        return;
    }
    catchUpPending_.push_back(CatchUpPending{page, std::move(stroke), own});
}

void LessonCommandSession::takeBoardPiece(const nlohmann::json& data) {
    auto session = session_.lock();
    if (!session || Dic::getNSStringValueWithKey(data, "UserUriKey") != session->name()) return;
    const bool first = !assembly_.started();
    if (first && !catchUpAsked_) return;  // nothing was asked for
    // (A turn here since the request stands: the teacher's page shown is older.)
    const std::int64_t underWay = assembly_.syncId();
    const auto step = assembly_.take(data);
    // A newer answer replaced the one under way: what was received since the old one
    // began is in the newer's board.
    if (!first && (step == LessonBoardState::Assembly::Step::More ||
                   step == LessonBoardState::Assembly::Step::Complete) && assembly_.syncId() != underWay)
        std::erase_if(catchUpPending_, [](const CatchUpPending& change) { return !change.own; });
    switch (step) {
        case LessonBoardState::Assembly::Step::Refused:
            log("receiveMsg", "白板补发数据有误");
            catchUpPending_.clear();
            return;
        case LessonBoardState::Assembly::Step::Stale: return;
        case LessonBoardState::Assembly::Step::More: watchCatchUp(); return;
        case LessonBoardState::Assembly::Step::Complete: applyBoardCatchUp(); return;
    }
}

void LessonCommandSession::watchCatchUp() {
    const std::uint64_t watch = ++catchUpWatch_;
    std::weak_ptr<LessonCommandSession> weak = weak_from_this();
    pf::RunLoop::main().postAfter(catchUpQuietSeconds_, [weak, watch, lesson = lesson_] {
        auto self = weak.lock();
        if (!self || self->catchUpWatch_ != watch || self->lesson_ != lesson || !self->catchUpAsked_) return;
        if (self->catchUpAskedAgain_ >= kCatchUpAsksAgain) {
            self->log("receiveMsg", "白板补发未完成");
            return;
        }
        ++self->catchUpAskedAgain_;
        // The pieces taken so far are dropped with the answer they belong to; the own
        // strokes since the first request stay, and the new answer is laid under them.
        self->askingAgain_ = true;
        self->sendStateAndUserUri(7, self->catchUpAccount_);
        self->askingAgain_ = false;
    });
}

void LessonCommandSession::applyBoardCatchUp() {
    auto session = session_.lock();
    const std::string me = session ? session->name() : std::string();
    LessonBoardState::Pages pages = std::move(assembly_.pages());
    const std::int32_t shown = assembly_.pageShown();
    const std::string photos = assembly_.photos();
    // What changed here since comes after the teacher's board. An own stroke kept while
    // the line was down went out before the request this answers (asked again once back):
    // the teacher's board has it already, once.
    std::map<std::int32_t, std::multiset<std::string>> answered;
    auto inAnswer = [&](const CatchUpPending& change) {
        auto found = answered.find(change.page);
        if (found == answered.end()) {
            found = answered.emplace(change.page, std::multiset<std::string>()).first;
            if (auto page = pages.find(change.page); page != pages.end())
                for (const auto& stroke : page->second.strokes)
                    if (stroke) found->second.insert(LessonBoardState::compactStroke(*stroke).dump());
        }
        auto match = found->second.find(LessonBoardState::compactStroke(*change.stroke).dump());
        if (match == found->second.end()) return false;
        found->second.erase(match);
        return true;
    };
    for (auto& change : catchUpPending_) {
        if (change.own && change.stroke && inAnswer(change)) continue;
        auto& page = pages[change.page];
        if (change.stroke) {
            page.strokes.push_back(std::move(change.stroke));
        } else {
            page.strokes.clear();
            page.cleared = true;
        }
    }
    // A page held here that the teacher's board has not is empty there.
    for (const auto& [id, page] : boardState_.pages())
        if (!pages.count(id)) pages[id];
    assembly_.clear();
    catchUpAsked_ = false;
    catchUpPending_.clear();
    boardState_.setPages(pages);

    auto receiver = recieveOperator();
    // The photo pages pass the rule the live photo list passes.
    if (!photos.empty() && urlsAreFetchable("send_conf_page_image_urls", {{"ImageUriKey", photos}}))
        receiver->procImageUrlsForUserUri(photos, me);
    for (const auto& [id, page] : pages) receiver->procRestorePageStrokes(id, page.strokes);
    if (!turnedSinceCatchUp_) {
        receiver->procSelectForUserUri(shown, me);
        if (auto found = pages.find(shown); found != pages.end() && found->second.scroll)
            receiver->proScroll(*found->second.scroll);
    }
    log("receiveMsg", "收到白板补发", [&](nlohmann::json& extra) {
        extra["pages"] = pages.size();
        extra["strokes"] = boardState_.strokeCount();
    });
}

}  // namespace kvr
