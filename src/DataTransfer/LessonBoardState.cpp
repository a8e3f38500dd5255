/*
 * Holds what has been drawn on a lesson board, page by page (strokes, a cleared flag, a scroll
 * fraction), and carries it as numbered JSON pieces. LessonBoardState takes changes while counting
 * pages, strokes and points, and gives everything up once a limit is passed. PieceBuilder turns a
 * set of pages into pieces in time-limited steps, and accepts further changes between the steps.
 * Assembly takes the pieces in order and rebuilds the pages, refusing malformed or out-of-order
 * input. Both directions share one stroke form, written by compactStroke and read by
 * strokeOfCompact.
 */
#include "DataTransfer/LessonBoardState.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "CourseHandle/DoodleAction.h"
#include "Platform/Foundation/Json.h"

namespace kvr {

namespace {

// A page id as the board knows it: a whole number in 0..int32.
std::optional<std::int32_t> boardStatePageOf(const nlohmann::json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    // Unsigned values are compared as unsigned before narrowing: 4294967301 (2^32 + 5) cast
    // straight to int32 would pass for page 5.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
        return static_cast<std::int32_t>(v);
    }
    const auto v = value.get<std::int64_t>();
    if (v < 0 || v > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(v);
}

std::optional<std::int64_t> boardStateIntegerOf(const nlohmann::json& data, const char* key) {
    const auto* v = pf::Json::find(data, key);
    if (!v || !v->is_number_integer()) return std::nullopt;
    // An unsigned value above INT64_MAX would come out of the signed read as a negative number, so
    // it counts as absent.
    if (v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return v->get<std::int64_t>();
}

std::optional<double> boardStateRealOf(const nlohmann::json& value) {
    if (!value.is_number()) return std::nullopt;
    const double v = value.get<double>();
    // NaN has to stop here: it is neither below 0 nor above 1, so it would slip through a caller's
    // range check.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

namespace {

std::size_t boardStatePointsOf(const DoodleAction& stroke) {
    return stroke.pointsArr() ? stroke.pointsArr()->size() : 0;
}

}  // namespace

// Drops the whole board instead of cutting it short, so a state with strokes missing is never
// mistaken for a full one. The flag makes admitPage turn down later changes until setPages puts a
// new set in place.
void LessonBoardState::overflow() {
    pages_.clear();
    strokes_ = points_ = 0;
    overflowed_ = true;
}

bool LessonBoardState::admitPage(std::int32_t page) {
    if (overflowed_) return false;
    // Only a page not held yet can break the limit; changes to known pages still pass when the
    // table is full.
    if (pages_.size() >= kMaxPages && !pages_.count(page)) {
        overflow();
        return false;
    }
    return true;
}

void LessonBoardState::addStroke(const std::shared_ptr<DoodleAction>& stroke) {
    if (!stroke || stroke->pageId() < 0 || stroke->pageId() > std::numeric_limits<std::int32_t>::max()) return;
    const auto page = static_cast<std::int32_t>(stroke->pageId());
    if (!admitPage(page)) return;
    const std::size_t points = boardStatePointsOf(*stroke);
    // The room left is compared, not the sum, so a huge point count cannot wrap around. With room
    // for 10 points, a stroke of 10 fits and one of 11 overflows the board.
    if (strokes_ + 1 > kMaxStrokes || points > kMaxPoints - points_) {
        overflow();
        return;
    }
    pages_[page].strokes.push_back(stroke);
    ++strokes_;
    // clearPage later subtracts the point count the stroke has at that time, so a stroke held here
    // must keep its number of points.
    points_ += points;
}

void LessonBoardState::clearPage(std::int32_t pageId) {
    if (!admitPage(pageId)) return;
    // A page not seen before gets an entry too, so that its clear is recorded. The scroll fraction
    // is left as it was.
    auto& page = pages_[pageId];
    for (const auto& stroke : page.strokes) {
        --strokes_;
        // A null stroke can come in through setPages, which counts it as one stroke with no
        // points; the same is taken off here.
        points_ -= stroke ? boardStatePointsOf(*stroke) : 0;
    }
    page.strokes.clear();
    page.cleared = true;
}

void LessonBoardState::setScroll(std::int32_t pageId, float fraction) {
    if (!std::isfinite(fraction) || fraction < 0 || fraction > 1) return;
    if (!admitPage(pageId)) return;
    pages_[pageId].scroll = fraction;
}

// Replaces the board and lifts an earlier overflow. The counts are made afresh from the new pages,
// and the limits are checked once at the end, so a set that is too large leaves the state
// overflowed and empty.
void LessonBoardState::setPages(Pages pages) {
    pages_ = std::move(pages);
    strokes_ = points_ = 0;
    overflowed_ = false;
    for (const auto& [id, page] : pages_)
        for (const auto& stroke : page.strokes) {
            ++strokes_;
            points_ += stroke ? boardStatePointsOf(*stroke) : 0;
        }
    if (pages_.size() > kMaxPages || strokes_ > kMaxStrokes || points_ > kMaxPoints) overflow();
}

// Points are flattened into one number list: (1,2) and (3,4) become [1,2,3,4]. The page id is left
// out because the enclosing page entry carries it.
nlohmann::json LessonBoardState::compactStroke(const DoodleAction& stroke) {
    nlohmann::json points = nlohmann::json::array();
    if (stroke.pointsArr())
        for (const auto& p : *stroke.pointsArr()) {
            points.push_back(p.x);
            points.push_back(p.y);
        }
    return nlohmann::json::array({stroke.actionType(), stroke.width(), stroke.type(), std::move(points)});
}

// Reads the form compactStroke writes and returns null unless the entry fits as a whole. An odd
// count of coordinates, a value that is not finite or an empty point list fails it. The page id
// comes from the caller.
std::shared_ptr<DoodleAction> LessonBoardState::strokeOfCompact(const nlohmann::json& entry, std::int32_t pageId) {
    if (!entry.is_array() || entry.size() != 4 || !entry[0].is_number_integer() || !entry[2].is_number_integer() ||
        !entry[3].is_array() || entry[3].size() % 2 != 0)
        return nullptr;
    const auto width = boardStateRealOf(entry[1]);
    if (!width) return nullptr;
    std::vector<PositionObject> points;
    points.reserve(entry[3].size() / 2);
    for (std::size_t i = 0; i + 1 < entry[3].size(); i += 2) {
        const auto x = boardStateRealOf(entry[3][i]), y = boardStateRealOf(entry[3][i + 1]);
        if (!x || !y) return nullptr;
        points.push_back(PositionObject{*x, *y});
    }
    if (points.empty()) return nullptr;
    auto stroke = DoodleAction::create();
    stroke->setActionType(entry[0].get<std::int64_t>());
    stroke->setWidth(*width);
    stroke->setType(entry[2].get<std::int64_t>());
    stroke->setPageId(pageId);
    stroke->setPointsArr(std::move(points));
    return stroke;
}

// Everything a build must remember between two calls of step.
struct LessonBoardState::PieceBuilder::Work {
    Pages pages;
    std::string account, photos;
    std::int64_t syncId = 0;
    std::int32_t pageShown = -1;
    std::size_t pieceBytes = kPieceBytes;
    // Kept apart from the pages and written only in finish, so a scroll that changes during the
    // build goes out with its latest value.
    std::map<std::int32_t, float> scrolls;
    // Changes made since the build began, written after the pages: a stroke, or a clear
    // (no stroke).
    std::vector<std::pair<std::int32_t, std::shared_ptr<DoodleAction>>> tail;
    // An index, not an iterator: the tail may grow between steps, and growing a vector can
    // invalidate iterators.
    std::size_t tailAt = 0;
    // Where the walk through the pages stands.
    Pages::const_iterator page;
    std::size_t stroke = 0;
    bool pageOpen = false, done = false;
    std::int32_t entryId = -1;
    std::vector<nlohmann::json> bodies;  // each piece's "pages"
    nlohmann::json body = nlohmann::json::array(), entry;
    // The size so far is bytes (entries already in body) plus entryBytes (the open entry).
    std::size_t bytes = 0, entryBytes = 0;
    std::vector<nlohmann::json> pieces;

    void cut() {
        bodies.push_back(std::move(body));
        body = nlohmann::json::array();
        bytes = 0;
    }
    // [page id, cleared, strokes]: a page that goes on in the next piece repeats its id.
    void open(std::int32_t id, bool cleared) {
        entry = nlohmann::json::array({id, cleared ? 1 : 0, nlohmann::json::array()});
        // An entry without strokes counts as a flat 16, and the fields finish adds are not
        // counted, so pieceBytes is a target and not an exact bound.
        entryBytes = 16;
        entryId = id;
        pageOpen = true;
    }
    void close() {
        if (!pageOpen) return;
        body.push_back(std::move(entry));
        bytes += entryBytes;
        pageOpen = false;
    }
    void add(const DoodleAction& stroke) {
        nlohmann::json compact = compactStroke(stroke);
        const std::size_t size = compact.dump().size() + 1;
        // With pieceBytes 1000, bytes 600 and entryBytes 380, a stroke of 50 makes 1030 and starts
        // a new piece. The second condition avoids cutting when nothing has been written yet: a
        // stroke larger than a piece then goes in whole.
        if (bytes + entryBytes + size > pieceBytes && (bytes > 0 || !entry[2].empty())) {
            // A clear with no stroke yet goes on in the next piece: dropped, it would be lost.
            const bool clearing = entry[2].empty() && entry[1] != 0;
            if (!entry[2].empty()) body.push_back(std::move(entry));
            cut();
            // Once strokes of the page have gone out, the flag must be 0 here. A repeated 1 would
            // make Assembly wipe the strokes from the piece before.
            open(entryId, clearing);
        }
        entry[2].push_back(std::move(compact));
        entryBytes += size;
    }
    void finish();
};

LessonBoardState::PieceBuilder::PieceBuilder(Pages pages, std::string account, std::int64_t syncId,
                                             std::int32_t pageShown, std::string photos, std::size_t pieceBytes)
    : work_(std::make_unique<Work>()) {
    work_->pages = std::move(pages);
    work_->account = std::move(account);
    work_->photos = std::move(photos);
    work_->syncId = syncId;
    work_->pageShown = pageShown;
    work_->pieceBytes = pieceBytes;
    for (const auto& [id, p] : work_->pages)
        if (p.scroll) work_->scrolls[id] = *p.scroll;
    // The iterator points into the map owned by Work. Moving a builder moves only the pointer to
    // Work, so the iterator stays valid.
    work_->page = work_->pages.begin();
}
LessonBoardState::PieceBuilder::~PieceBuilder() = default;
LessonBoardState::PieceBuilder::PieceBuilder(PieceBuilder&&) noexcept = default;
LessonBoardState::PieceBuilder& LessonBoardState::PieceBuilder::operator=(PieceBuilder&&) noexcept = default;

void LessonBoardState::PieceBuilder::addStroke(const std::shared_ptr<DoodleAction>& stroke) {
    // A null stroke must not reach the tail, where null stands for a clear. After the build is
    // done, changes are ignored because the pieces are already written.
    if (!stroke || work_->done || stroke->pageId() < 0 || stroke->pageId() > std::numeric_limits<std::int32_t>::max())
        return;
    work_->tail.emplace_back(static_cast<std::int32_t>(stroke->pageId()), stroke);
}

void LessonBoardState::PieceBuilder::clearPage(std::int32_t pageId) {
    if (work_->done || pageId < 0) return;
    work_->tail.emplace_back(pageId, nullptr);
}

void LessonBoardState::PieceBuilder::setScroll(std::int32_t pageId, float fraction) {
    if (work_->done || pageId < 0 || !std::isfinite(fraction) || fraction < 0 || fraction > 1) return;
    work_->scrolls[pageId] = fraction;
}

void LessonBoardState::PieceBuilder::setPageShown(std::int32_t pageId) {
    if (!work_->done && pageId >= 0) work_->pageShown = pageId;
}

// Counts strokes and clears waiting in the tail, not scrolls. finish empties the tail, so the
// count is 0 once the build is done.
std::size_t LessonBoardState::PieceBuilder::changes() const { return work_->tail.size(); }

// Goes on with the build until the budget is spent and returns true once the pieces are ready.
// Even a budget of 0 gets up to 16 strokes done before the clock is read, so repeated calls make
// progress.
bool LessonBoardState::PieceBuilder::step(double budgetSeconds) {
    auto& w = *work_;
    if (w.done) return true;
    using Clock = std::chrono::steady_clock;
    // An infinite budget cannot be converted to clock ticks, so it becomes the latest time point
    // instead.
    const auto until = std::isfinite(budgetSeconds)
                           ? Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(std::max(0.0, budgetSeconds)))
                           : Clock::time_point::max();
    // The clock is read every few strokes only: a stroke's text costs far less than a read.
    std::size_t sinceRead = 0;
    while (w.page != w.pages.end()) {
        const auto& [id, page] = *w.page;
        if (!w.pageOpen) {
            w.open(id, page.cleared);
            w.stroke = 0;
        }
        while (w.stroke < page.strokes.size()) {
            // The index moves on before the stroke is added, and the page stays open on an early
            // return, so the next step continues with the following stroke.
            const auto& stroke = page.strokes[w.stroke++];
            if (!stroke) continue;
            w.add(*stroke);
            if (++sinceRead % 16 == 0 && Clock::now() >= until) return false;
        }
        w.close();
        ++w.page;
    }
    // The tail comes strictly after the pages, in the order the changes were made, so a clear hits
    // the strokes drawn before it and spares later ones.
    while (w.tailAt < w.tail.size()) {
        const auto& [id, stroke] = w.tail[w.tailAt++];
        if (!stroke) {
            w.close();
            // The cleared entry stays open, so strokes that follow on the same page join it.
            w.open(id, true);
            continue;
        }
        // Consecutive strokes of one page share an entry; a change of page starts another, even
        // for a page written earlier.
        if (!w.pageOpen || w.entryId != id) {
            w.close();
            w.open(id, false);
        }
        w.add(*stroke);
        if (++sinceRead % 16 == 0 && Clock::now() >= until) return false;
    }
    w.close();
    w.finish();
    return true;
}

void LessonBoardState::PieceBuilder::Work::finish() {
    // An empty board still yields one piece, since the shown page, the photos and the scrolls
    // travel in the first one.
    if (!body.empty() || bodies.empty()) cut();
    nlohmann::json scrollList = nlohmann::json::array();
    for (const auto& [id, fraction] : scrolls) scrollList.push_back(nlohmann::json::array({id, fraction}));
    // Pieces are put together only now because each one names the total count, known after the
    // last cut.
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        nlohmann::json data = {{"UserUriKey", account},
                               {"SyncIdKey", syncId},
                               {"PieceKey", i},
                               {"PiecesKey", bodies.size()},
                               {"pages", std::move(bodies[i])}};
        if (i == 0) {
            data["PageIdKey"] = pageShown;
            data["ImageUriKey"] = photos;
            data["scrolls"] = std::move(scrollList);
        }
        pieces.push_back(std::move(data));
    }
    bodies.clear();
    pages.clear();
    tail.clear();
    done = true;
}

// Hands the pieces over and leaves none behind. Before step has returned true there are none to
// take.
std::vector<nlohmann::json> LessonBoardState::PieceBuilder::takePieces() { return std::move(work_->pieces); }

std::vector<nlohmann::json> LessonBoardState::piecesOf(const Pages& pages, const std::string& account,
                                                       std::int64_t syncId, std::int32_t pageShown,
                                                       const std::string& photos, std::size_t pieceBytes) {
    PieceBuilder builder(pages, account, syncId, pageShown, photos, pieceBytes);
    // With no time limit the first call finishes the build, so the loop body has nothing to do.
    while (!builder.step(std::numeric_limits<double>::infinity())) {
    }
    return builder.takePieces();
}

// Takes one piece. Of three pieces, 0, 1 and 2 give More, More and Complete. Stale leaves the
// gathered pages untouched, while Refused drops them.
LessonBoardState::Assembly::Step LessonBoardState::Assembly::take(const nlohmann::json& data) {
    auto refuse = [this] {
        clear();
        return Step::Refused;
    };
    const auto syncId = boardStateIntegerOf(data, "SyncIdKey");
    const auto piece = boardStateIntegerOf(data, "PieceKey");
    const auto count = boardStateIntegerOf(data, "PiecesKey");
    const auto* pages = pf::Json::find(data, "pages");
    if (!syncId || !piece || !count || *count < 1 || static_cast<std::uint64_t>(*count) > kMaxPieces || *piece < 0 ||
        *piece >= *count || !pages || !pages->is_array())
        return refuse();
    if (*piece == 0) {
        // The first piece again, of the catch-up under way: a duplicate.
        if (started() && *syncId == syncId_) return Step::Stale;
        // A first piece with another sync id replaces a catch-up that is still unfinished.
        clear();
        const auto* shown = pf::Json::find(data, "PageIdKey");
        const auto* photos = pf::Json::find(data, "ImageUriKey");
        const auto page = shown ? boardStatePageOf(*shown) : std::nullopt;
        if (!page || (photos && !photos->is_string())) return refuse();
        syncId_ = *syncId;
        pieces_ = static_cast<std::size_t>(*count);
        pageShown_ = *page;
        photos_ = photos ? photos->get<std::string>() : std::string();
        if (const auto* scrolls = pf::Json::find(data, "scrolls"); scrolls && scrolls->is_array()) {
            for (const auto& s : *scrolls) {
                if (!s.is_array() || s.size() != 2) return refuse();
                const auto id = boardStatePageOf(s[0]);
                const auto fraction = boardStateRealOf(s[1]);
                if (!id || !fraction || *fraction < 0 || *fraction > 1) return refuse();
                if (pages_.size() >= kMaxPages && !pages_.count(*id)) return refuse();
                // Scrolls may create pages before any entry names them, so they count towards the
                // page limit too.
                pages_[*id].scroll = static_cast<float>(*fraction);
            }
        }
    } else if (!started() || *syncId != syncId_) {
        // Pieces of another catch-up are ignored without disturbing the one under way.
        return Step::Stale;
    } else if (static_cast<std::size_t>(*piece) < next_ && static_cast<std::size_t>(*count) == pieces_) {
        return Step::Stale;  // a piece taken already, again
    } else if (static_cast<std::size_t>(*piece) != next_ || static_cast<std::size_t>(*count) != pieces_) {
        // A skipped piece or a changed total means strokes would be missing: piece 2 arriving when
        // 1 is due ends the catch-up.
        return refuse();
    }
    for (const auto& entry : *pages) {
        if (!entry.is_array() || entry.size() != 3 || !entry[1].is_number_integer() || !entry[2].is_array())
            return refuse();
        const auto id = boardStatePageOf(entry[0]);
        if (!id) return refuse();
        if (pages_.size() >= kMaxPages && !pages_.count(*id)) return refuse();
        auto& page = pages_[*id];
        // A page cleared while its pieces were built is cleared again after its strokes so far.
        if (entry[1].get<std::int64_t>() != 0) {
            // Entries apply in order: [5,0,[a,b]] followed by [5,1,[c]] leaves page 5 with c
            // alone.
            page.strokes.clear();
            page.cleared = true;
        }
        for (const auto& compact : entry[2]) {
            auto stroke = strokeOfCompact(compact, *id);
            if (!stroke || ++strokes_ > kMaxStrokes) return refuse();
            points_ += stroke->pointsArr() ? stroke->pointsArr()->size() : 0;
            if (points_ > kMaxPoints) return refuse();
            page.strokes.push_back(std::move(stroke));
        }
    }
    // Moves on only after the whole piece was accepted. After piece 2 of 3 this is 3, which equals
    // the total and completes the board.
    next_ = static_cast<std::size_t>(*piece) + 1;
    return next_ == pieces_ ? Step::Complete : Step::More;
}

}  // namespace kvr
