#pragma once
// What the board of a lesson holds, kept at the command level as the commands go out and
// come in: each page's strokes since its last clear, in order, whether it was cleared, and
// its last scroll. The teacher hands it to a member who comes back, re-enters or joins
// late, as the catch-up command "send_conf_board_pages": the pages written compactly (a
// stroke as [actionType, width, type, [x0, y0, x1, y1, ...]]), cut into pieces of a bounded
// size that go one after another beside the live commands. The receiving side puts the
// pieces together (`Assembly`), checking every field.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace kvr {

class DoodleAction;

class LessonBoardState {
public:
    static constexpr const char* kCommand = "send_conf_board_pages";
    // Bytes of the pages' compact text one piece carries at most (before its gzip frame).
    static constexpr std::size_t kPieceBytes = 48 * 1024;
    // What a receiver takes of one catch-up at most.
    static constexpr std::size_t kMaxPieces = 2048;
    static constexpr std::size_t kMaxStrokes = 200000;
    static constexpr std::size_t kMaxPages = 4096;
    // Points of all strokes together: a piece may inflate to a frame's size, and many
    // such pieces would hold far more than any board.
    static constexpr std::size_t kMaxPoints = 4000000;

    struct Page {
        std::vector<std::shared_ptr<DoodleAction>> strokes;
        bool cleared = false;
        std::optional<float> scroll;
    };
    using Pages = std::map<std::int32_t, Page>;

    // The teacher's own board is bounded as a receiver takes one: past any of the limits
    // above the state is given up (`overflowed`), holds nothing more until `reset`, and no
    // catch-up is made of it, since no receiver would take it whole.
    void addStroke(const std::shared_ptr<DoodleAction>& stroke);
    void clearPage(std::int32_t pageId);
    void setScroll(std::int32_t pageId, float fraction);
    void reset() { *this = LessonBoardState(); }
    const Pages& pages() const { return pages_; }
    void setPages(Pages pages);
    std::size_t strokeCount() const { return strokes_; }
    std::size_t pointCount() const { return points_; }
    bool overflowed() const { return overflowed_; }

    // The catch-up's pieces for `account`: each a command's data. The first one carries the
    // page shown, its photo list and the scrolls; every one carries the catch-up's id, its
    // index and the number of pieces. A page too long for one piece goes on in the next.
    static std::vector<nlohmann::json> piecesOf(const Pages& pages, const std::string& account, std::int64_t syncId,
                                                std::int32_t pageShown, const std::string& photos,
                                                std::size_t pieceBytes = kPieceBytes);
    // The same pieces built a slice at a time, so that a large board never holds the
    // thread that builds it for long: `step` goes on until `budgetSeconds` of the steady
    // clock have passed (at least one stroke each time) and says whether it is done.
    class PieceBuilder {
    public:
        PieceBuilder(Pages pages, std::string account, std::int64_t syncId, std::int32_t pageShown,
                     std::string photos, std::size_t pieceBytes = kPieceBytes);
        ~PieceBuilder();
        PieceBuilder(PieceBuilder&&) noexcept;
        PieceBuilder& operator=(PieceBuilder&&) noexcept;
        bool step(double budgetSeconds);
        // What changes on the board while the build goes on: the pieces end as the board
        // stands when the build is done, so that everything sent live before the first
        // piece is in them. A clear goes in as an entry that empties its page's strokes so far.
        void addStroke(const std::shared_ptr<DoodleAction>& stroke);
        void clearPage(std::int32_t pageId);
        void setScroll(std::int32_t pageId, float fraction);
        void setPageShown(std::int32_t pageId);
        // Changes taken since the build began.
        std::size_t changes() const;
        // Once done: the pieces, handed over once.
        std::vector<nlohmann::json> takePieces();

    private:
        struct Work;
        std::unique_ptr<Work> work_;
    };
    static nlohmann::json compactStroke(const DoodleAction& stroke);
    // None for an entry that is no stroke of this shape.
    static std::shared_ptr<DoodleAction> strokeOfCompact(const nlohmann::json& entry, std::int32_t pageId);

    // One catch-up coming in, piece by piece in order.
    class Assembly {
    public:
        // Stale: a later piece of another catch-up than the one under way (an earlier
        // answer still on its way after the member asked again), or of none: left aside,
        // the one under way goes on.
        enum class Step { Refused, More, Complete, Stale };
        // Takes a piece's data; a piece out of order or damaged refuses it (the assembly
        // is then empty again, waiting for a first piece).
        Step take(const nlohmann::json& data);
        bool started() const { return pieces_ > 0; }
        std::int64_t syncId() const { return syncId_; }
        void clear() { *this = Assembly(); }
        Pages& pages() { return pages_; }
        std::int32_t pageShown() const { return pageShown_; }
        const std::string& photos() const { return photos_; }

    private:
        std::int64_t syncId_ = 0;
        std::size_t pieces_ = 0, next_ = 0, strokes_ = 0, points_ = 0;
        std::int32_t pageShown_ = -1;
        std::string photos_;
        Pages pages_;
    };

private:
    // Makes room for `page` (a new page counts against the pages' limit); false when the
    // state was given up.
    bool admitPage(std::int32_t page);
    void overflow();

    Pages pages_;
    std::size_t strokes_ = 0, points_ = 0;
    bool overflowed_ = false;
};

}  // namespace kvr
