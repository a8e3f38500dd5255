#pragma once
// The whiteboard's transparent drawing layer: the strokes of the page shown, drawn in
// one pass; the small regions to redraw while a stroke grows; received and recorded
// strokes turned into drawable ones; a per-page cache of stroke lists; and the rescale
// after a change of board size or orientation.
//
// The board view stores finished strokes from its serial image queue while the main
// queue draws, restores and removes: the shown list, the cache and the page id sit in
// one store behind one lock, and the drawing pass works on a copy of the shown list.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "BaseDatas/Model/DrawModelList.h"
#include "BaseDatas/Model/DrawPointModelList.h"
#include "Platform/UI/View.h"

namespace ui {
class Image;
}

namespace kvr {

class DoodleAction;
class DoodleMainManager;

class DoodleDrawView : public ui::View {
public:
    using Stroke = std::shared_ptr<DrawPointModelList>;

    // Over the application's board state unless another is given.
    static std::shared_ptr<DoodleDrawView> create(const ui::Rect& frame = {},
                                                  std::shared_ptr<DoodleMainManager> board = nullptr);
    ~DoodleDrawView() override;

    // The cache key of a page ("0_7" for page 7).
    static std::string cacheKeyOfPage(std::int64_t pageId);

    // --- Drawing ---
    void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;
    // The pass itself, clipped to `rect`.
    void localDrawRect(ui::GraphicsContext& ctx, const ui::Rect& rect);
    void layoutSubviews() override;
    // Makes the kept picture of the layer's size at `scale` now, its pixels written once, and
    // keeps it while the layer lives (an emptied page clears it instead of letting it go):
    // the first page drawn then faults in no new picture. Made again when the layer's size
    // changes; nothing is made while the layer has no size.
    void prepareKeptPictureAtScale(double scale);

    // --- Growing a local stroke ---
    void beginDrawWithPointAndPointList(ui::Point point, const Stroke& stroke);
    void moveDrawWithPointAndPointList(ui::Point point, const Stroke& stroke);
    void endDrawWithPoint(ui::Point) {}
    static ui::Rect getDrawRectWithFirstPointSecondPointLineWidth(ui::Point first, ui::Point second, double lineWidth);
    static ui::Rect brushRectForFirstPointSecondPointLineWidth(ui::Point first, ui::Point second, double lineWidth);
    static double distanceOfPointWithPoint(ui::Point a, ui::Point b);

    // --- Received and recorded strokes ---
    // The drawable stroke, or none for a missing record or fewer than two points. Only a
    // stroke of the board's current page joins the shown list; every one is returned so
    // the caller can cache it under its own page.
    Stroke drawViewProDoodleAction(const std::shared_ptr<DoodleAction>& action);
    void playBackDrawWithModel(const std::vector<std::shared_ptr<DoodleAction>>& actions);

    // --- Shown list and cache (any thread) ---
    // The shown list (made empty on first read); the same object a restore put there.
    std::shared_ptr<DrawModelList> allPoints();
    // A copy of the shown strokes, for drawing and reading.
    DrawModelList::StrokeList shownStrokes();
    // Appends a local stroke to the shown list.
    void addShownStroke(const Stroke& stroke);
    // Appends the stroke to its own page's cached list (once: a stroke already there, as
    // when the shown list is the page's restored list, is not added again); the layer's
    // page id stays.
    void saveDrawDataWithRoleTypeAndPointList(std::uint64_t roleType, const Stroke& stroke);
    // The same store as a task for another queue; it holds the cache, not the layer.
    std::function<void()> saveTaskWithRoleTypeAndPointList(std::uint64_t roleType, const Stroke& stroke);
    void saveDrawDataWithRoleTypePageId(std::uint64_t roleType, std::int32_t pageId);
    void restoreCacheDataWithRoleTypePageIdIsNeedRepairDrawData(std::int64_t roleType, std::int32_t pageId,
                                                                bool repair);
    void removeCacheDataWithRoleTypePageId(std::int64_t roleType, std::int32_t pageId);
    void removeCurPageCacheData();
    // Drops the page's cached list, whatever page the layer shows (a catch-up replaces it).
    void forgetCachedPage(std::int32_t pageId);
    void removeAllCacheData();
    // The cached list of a page (none when the page has no entry).
    std::shared_ptr<DrawModelList> cachedPage(std::int32_t pageId);
    // A copy of that page's strokes, taken under the store's lock: the list itself grows on
    // the store's thread while a lesson runs.
    DrawModelList::StrokeList cachedStrokes(std::int32_t pageId);
    void clean();

    // --- Rescaling ---
    void reCountPoint();
    void reCountPointIsHorizontal(bool horizontal);
    void reCountPointWithSize(ui::Size size);

    // --- State ---
    std::int32_t pageId();
    void setPageId(std::int32_t pageId);
    std::uint64_t roleType();
    std::uint64_t mode() const { return mode_; }
    void setMode(std::uint64_t mode) { mode_ = mode; }
    bool screenIsHorizontal() const { return screenIsHorizontal_; }
    void setScreenIsHorizontal(bool on) { screenIsHorizontal_ = on; }
    ui::Size canveViewSize() const { return canveViewSize_; }
    double screenRate() const { return screenRate_; }
    double origalCanveWidth() const { return origalCanveWidth_; }

    // Hears every region asked to be redrawn (a full redraw reports the bounds): the brush
    // formula's for a growing pen or eraser, of which only the part its new ink reaches is
    // drawn again.
    void setRedrawObserver(std::function<void(const ui::Rect&)> observer) { redrawObserver_ = std::move(observer); }

protected:
    DoodleDrawView(const ui::Rect& frame, std::shared_ptr<DoodleMainManager> board);

private:
    // What the image queue and the main queue share.
    struct Store {
        std::mutex lock;
        std::shared_ptr<DrawModelList> allPoints;
        std::map<std::string, std::shared_ptr<DrawModelList>> cache;
        std::int32_t pageId = -1;
        std::uint64_t roleType = 0;
    };

    // What a kept picture of strokes was drawn from: a stroke changed since (grown, a shape
    // dragged, recoloured) no longer matches. Only a touched stroke is changed in place
    // (anything else changing shown strokes, a rescale or a restore, draws the page anew),
    // so only the touched ones are compared whole. The last point is told by its object
    // (held, so that no new one takes its address).
    struct KeptMark {
        Stroke stroke;
        std::size_t points = 0;
        std::shared_ptr<LocalDrawModel> lastModel;  // none for a stroke without points
        ui::Point start, last;
        double lineWidth = 0;
        std::optional<ui::Color> lineColor;
        bool matches(const Stroke& other) const;
    };
    // The kept picture of the layer's size at `scale`, reused when it has both already.
    void makeKeptPicture(ui::Size size, double scale);
    // Forgets what the kept picture holds; a prepared one stays for the next page.
    void dropKeptPicture();
    // Strokes drawn again over the kept picture before it is drawn anew.
    static constexpr std::size_t kKeptStrokesRedrawn = 8;

    // The stroke a touch grows is drawn into the kept picture itself (one picture to keep
    // and to copy on each move); where it drew, the kept pixels under it are saved tile by
    // tile, so that its newest part is drawn again exactly over them, or the stroke taken
    // out again, without a second full-size picture.
    struct GrowingInKept {
        KeptMark mark;  // the stroke as drawn into the kept picture; no stroke: none is
        int columns = 0, rows = 0;
        std::vector<std::unique_ptr<std::uint32_t[]>> under;  // a tile's saved pixels, or null
        std::vector<std::size_t> saved;                        // the tiles saved, in order
        std::vector<std::unique_ptr<std::uint32_t[]>> spare;  // tiles to use again
    };
    static constexpr int kUnderTile = 64;  // pixels

    static KeptMark keptMarkOf(const Stroke& stroke);
    void growStroke(const Stroke& stroke);
    // Puts the kept pixels back where the growing stroke drew, and forgets it.
    void dropGrowing();
    // Forgets the growing stroke's saved pixels (the kept picture was drawn anew, or the
    // stroke now belongs to it).
    void forgetGrowing();
    // Saves the kept pixels of the tiles meeting the box not saved yet, then puts the saved
    // pixels back inside the box.
    void restoreUnderGrowing(int x0, int y0, int x1, int y1);
    // Only the parts of the stroke whose ink reaches `area`; `reachesArea` when the caller
    // knows that some does.
    static void drawStroke(ui::GraphicsContext& ctx, const DrawPointModelList& stroke, const ui::Rect& area,
                           bool reachesArea = false);
    void keepStrokes(const DrawModelList::StrokeList& strokes, double scale);
    void addKeptStrokes(const DrawModelList::StrokeList& strokes, std::size_t from, std::size_t to);
    static void storeStroke(Store& store, std::uint64_t roleType, const Stroke& stroke);
    // Asks for the region (what the observer hears); `changed`, when given, is where the
    // layer's pixels can change, and only that part of the region is drawn again.
    void redrawRect(const ui::Rect& rect, std::optional<ui::Rect> changed = std::nullopt);
    static ui::Rect inkReachOfSegment(ui::Point a, ui::Point b, double lineWidth);
    void redrawAll();
    // The colour an eraser stroke takes: none over a clear layer, else the background.
    std::optional<ui::Color> eraserColor() const;
    void growthRegion(ui::Point point, const Stroke& stroke);
    void rescaleToOrientation(bool horizontal);

    std::shared_ptr<DoodleMainManager> board_;
    std::shared_ptr<Store> store_ = std::make_shared<Store>();
    std::uint64_t mode_ = 0;
    bool screenIsHorizontal_ = false;
    ui::Size canveViewSize_;
    double screenRate_ = 0;
    double origalCanveWidth_ = 0;
    std::function<void(const ui::Rect&)> redrawObserver_;
    // A picture of all shown strokes but the growing one, at the layer's size (main queue).
    std::unique_ptr<ui::GraphicsContext> kept_;
    std::vector<KeptMark> keptMarks_;
    bool keptCurrent_ = false;  // false: to be drawn anew before use
    double keptScale_ = 0;
    ui::Size keptSize_;
    double preparedScale_ = 0;  // above 0: the kept picture is made ahead and stays
    GrowingInKept growing_;
    // The stroke a touch grows now (the last one begun or moved here).
    std::weak_ptr<DrawPointModelList> touched_;
    // Strokes touched before it since the kept marks were last compared.
    std::vector<std::weak_ptr<DrawPointModelList>> touchedBefore_;
    static constexpr std::size_t kTouchedBeforeKept = 16;
    void touch(const Stroke& stroke);
};

}  // namespace kvr
