// The drawing layer's strokes: the ones a touch grows, the ones received or replayed, the
// shown list and the per-page cache, and the rescale to a new size or orientation. The
// drawing itself is in DoodleDrawViewRendering.cpp.

#include "DataTransfer/DoodleDrawView.h"

#include <algorithm>

#include "BaseDatas/Model/LocalDrawModel.h"
#include "CourseHandle/DoodleAction.h"
#include "CourseHandle/DoodleMainManager.h"
#include "CourseHandle/PositionHandler.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Screen.h"

namespace kvr {

namespace {

// Seconds between asking for a rescale and doing it; the layer's size is read only after the wait.
constexpr double kDoodleOrientationDelay = 0.3;

// Colour of a received stroke: the first of red, black, blue, green and orange.
std::optional<ui::Color> doodleColorOfType(std::int64_t type) {
    // The type is a set of bits holding tool and colour together, so each colour is tested by its
    // own bit, and the order decides when several are set.
    if (type & DoodleAction::kTypeRed) return ui::Color::fromRGB(0xFF0000);
    if (type & DoodleAction::kTypeBlack) return ui::Color::fromRGB(0x000000);
    if (type & DoodleAction::kTypeBlue) return ui::Color::fromRGB(0x0000FF);
    if (type & DoodleAction::kTypeGreen) return ui::Color::fromRGB(0x00FF00);
    if (type & DoodleAction::kTypeOrange) return ui::Color::fromRGB(0xE58945);
    return std::nullopt;
}

bool doodleHas(const DrawPointModelList& stroke, std::uint64_t bit) { return (stroke.drawType() & bit) != 0; }

// From the canvas a point was taken on to another, per axis.
ui::Point doodleRescaled(ui::Point p, ui::Size from, ui::Size to) {
    // The step in between is a logic position, the same size-independent form in which received
    // actions carry their points.
    return PositionHandler::toOriginalPositionWithLocationAndToViewSize(
        PositionHandler::toLogicPositionWithLocationAndOrignialViewSize(p, from), to);
}

}  // namespace

std::shared_ptr<DoodleDrawView> DoodleDrawView::create(const ui::Rect& frame,
                                                       std::shared_ptr<DoodleMainManager> board) {
    // Without a board of its own the layer follows the shared one, whose current page decides
    // which received strokes are shown.
    if (!board) board = DoodleMainManager::shareDoodleMainManager();
    return ui::make<DoodleDrawView>(frame, std::move(board));
}

DoodleDrawView::DoodleDrawView(const ui::Rect& frame, std::shared_ptr<DoodleMainManager> board)
    : View(frame), board_(std::move(board)) {
    setOpaque(false);
}

// A save task may still hold the store and run on another thread, so the cache is cleared under
// the lock. The store itself goes when its last holder lets go.
DoodleDrawView::~DoodleDrawView() {
    std::lock_guard<std::mutex> hold(store_->lock);
    store_->cache.clear();
}

// Page 12 has the key "0_12". The role is not part of the key, so all roles share one list per
// page.
std::string DoodleDrawView::cacheKeyOfPage(std::int64_t pageId) { return "0_" + std::to_string(pageId); }

// --- Growing ---

ui::Rect DoodleDrawView::getDrawRectWithFirstPointSecondPointLineWidth(ui::Point first, ui::Point second,
                                                                      double lineWidth) {
    return LocalDrawModel::getDrawRectWithFirstPointSecondPointLineWidth(first, second, lineWidth);
}

ui::Rect DoodleDrawView::brushRectForFirstPointSecondPointLineWidth(ui::Point first, ui::Point second,
                                                                   double lineWidth) {
    return LocalDrawModel::brushRectForFirstPointSecondPointLineWidth(first, second, lineWidth);
}

double DoodleDrawView::distanceOfPointWithPoint(ui::Point a, ui::Point b) {
    return LocalDrawModel::distanceOfPointWithPoint(a, b);
}

// Notes which stroke is growing. The last one is held weakly, so it reads as null once it is gone.
// Touching the same stroke again changes nothing; going from stroke A to stroke B puts A on the
// list of strokes still to be compared, unless the kept picture has no marks to compare with.
void DoodleDrawView::touch(const Stroke& stroke) {
    auto before = touched_.lock();
    if (before == stroke) return;
    touched_ = stroke;
    // Its last change may not have been drawn yet: it is compared whole at the next frame.
    if (!before || keptMarks_.empty()) return;
    if (touchedBefore_.size() >= kTouchedBeforeKept) {
        // Many touches with no frame over the kept picture between: it is drawn anew.
        touchedBefore_.clear();
        keptCurrent_ = false;
        keptMarks_.clear();
        forgetGrowing();
        return;
    }
    touchedBefore_.push_back(before);
}

void DoodleDrawView::beginDrawWithPointAndPointList(ui::Point, const Stroke& stroke) {
    if (stroke) touch(stroke);
    // Only a pen leaves a dot where it first touches; its region is a segment from the start point
    // to itself. Other tools wait for the first move.
    if (!stroke || !doodleHas(*stroke, DoodleAction::kTypePen)) return;
    redrawRect(brushRectForFirstPointSecondPointLineWidth(stroke->startPoint(), stroke->startPoint(),
                                                          stroke->lineWidth()),
               inkReachOfSegment(stroke->startPoint(), stroke->startPoint(), stroke->lineWidth()));
}

void DoodleDrawView::moveDrawWithPointAndPointList(ui::Point point, const Stroke& stroke) {
    if (!stroke) return;
    touch(stroke);
    // The eraser colour is set again on each move, before the region is marked for redraw.
    if (doodleHas(*stroke, DoodleAction::kTypeEraser) && stroke->isErasureStatus()) stroke->setLineColor(eraserColor());
    growthRegion(point, stroke);
}

// Marks only what the newest point added. That point must already be in the list, and a shape
// needs its min and max corners set first.
void DoodleDrawView::growthRegion(ui::Point point, const Stroke& stroke) {
    const double w = stroke->lineWidth();
    const auto& points = stroke->points();
    if (doodleHas(*stroke, DoodleAction::kTypeEraser) || doodleHas(*stroke, DoodleAction::kTypePen)) {
        if (points.empty()) return;
        // The start point is kept apart from the list. With start S and points [A] the new segment
        // is S to A; with [A, B] it is A to B.
        const ui::Point from = points.size() == 1 ? stroke->startPoint() : points[points.size() - 2]->point();
        redrawRect(brushRectForFirstPointSecondPointLineWidth(from, point, w), inkReachOfSegment(from, point, w));
    } else if ((stroke->drawType() & DoodleAction::kShapeMask) != 0 && !points.empty()) {
        // A shape changes as a whole when its end moves, so its full box is redrawn, not just the
        // last segment.
        redrawRect(brushRectForFirstPointSecondPointLineWidth(stroke->minDrawPoint(), stroke->maxDrawPoint(), w));
    }
}

// --- Received strokes ---

DoodleDrawView::Stroke DoodleDrawView::drawViewProDoodleAction(const std::shared_ptr<DoodleAction>& action) {
    // One point makes no stroke, since the first entry becomes the start point and at least one
    // more is needed. Entries e0, e1, e2 give the start e0 and the points [e1, e2].
    if (!action || !action->pointsArr() || action->pointsArr()->size() < 2) return nullptr;
    const auto& entries = *action->pointsArr();
    const ui::Size size = bounds().size;
    auto toView = [&](const PositionObject& p) {
        return PositionHandler::toOriginalPositionWithLocationAndToViewSize(p, size);
    };
    auto stroke = DrawPointModelList::createDrawPointModelListWithStartPoint(toView(entries.front()));
    stroke->setLineWidth(action->lineWidthOnLayerWidth(size.width));
    stroke->setLineColor(doodleColorOfType(action->type()));
    stroke->setDrawType(static_cast<std::uint64_t>(action->type()));
    stroke->setIsErasureStatus(action->isEraser());
    stroke->setScreenIsHorizontal(screenIsHorizontal_);
    stroke->setCanveViewSize(canveViewSize_);
    stroke->setPageId(static_cast<std::uint64_t>(action->pageId()));
    // Set after the colour from the type bits, so that an eraser ends up with the eraser colour
    // whatever colour bit it carries.
    if (action->isEraser()) stroke->setLineColor(eraserColor());

    // The board's page decides this, not the page kept in the store. A stroke for another page is
    // still built in full and returned, but it is neither shown nor redrawn, and storing it is
    // left to the caller.
    const bool current = action->pageId() == board_->pageId();
    if (current) addShownStroke(stroke);
    if (doodleHas(*stroke, DoodleAction::kTypePen) || doodleHas(*stroke, DoodleAction::kTypeEraser)) {
        for (std::size_t i = 1; i < entries.size(); ++i) {
            const ui::Point p = toView(entries[i]);
            stroke->points().push_back(LocalDrawModel::createLocalDrawModelWithPointAndScreen(p, screenIsHorizontal_));
            if (current) growthRegion(p, stroke);
        }
    } else if ((stroke->drawType() & DoodleAction::kShapeMask) != 0) {
        // Only the last entry counts for a shape; those between are ignored. The corners are
        // sorted because a shape may be drawn in any direction: from (80, 20) to (30, 60) gives
        // min (30, 20) and max (80, 60).
        const ui::Point s = stroke->startPoint(), p = toView(entries.back());
        stroke->points().push_back(LocalDrawModel::createLocalDrawModelWithPointAndScreen(p, screenIsHorizontal_));
        stroke->setMinDrawPoint({std::min(s.x, p.x), std::min(s.y, p.y)});
        stroke->setMaxDrawPoint({std::max(s.x, p.x), std::max(s.y, p.y)});
        if (current) growthRegion(p, stroke);
    }
    return stroke;
}

// The order of the actions is the order in the shown list. The returned strokes are dropped, so an
// action for a page other than the board's has no effect here.
void DoodleDrawView::playBackDrawWithModel(const std::vector<std::shared_ptr<DoodleAction>>& actions) {
    for (const auto& action : actions) drawViewProDoodleAction(action);
}

// --- Shown list and cache ---

std::shared_ptr<DrawModelList> DoodleDrawView::allPoints() {
    // Returns the live list, made on first use. The lock covers only fetching the pointer, not
    // what the caller then does with the list; shownStrokes() gives a copy instead.
    std::lock_guard<std::mutex> hold(store_->lock);
    if (!store_->allPoints) store_->allPoints = DrawModelList::create();
    return store_->allPoints;
}

DrawModelList::StrokeList DoodleDrawView::shownStrokes() {
    std::lock_guard<std::mutex> hold(store_->lock);
    // The list is copied under the lock, so a caller can walk it while strokes are added. The
    // strokes in it are shared, not copied.
    return store_->allPoints ? store_->allPoints->startPoints() : DrawModelList::StrokeList{};
}

void DoodleDrawView::addShownStroke(const Stroke& stroke) {
    if (!stroke) return;
    std::lock_guard<std::mutex> hold(store_->lock);
    if (!store_->allPoints) store_->allPoints = DrawModelList::create();
    store_->allPoints->startPoints().push_back(stroke);
}

// Static and given the store, so it can run without the view. It takes the lock itself, and the
// mutex is not recursive, so it must not be called with the lock held.
void DoodleDrawView::storeStroke(Store& store, std::uint64_t roleType, const Stroke& stroke) {
    if (!stroke) return;
    std::lock_guard<std::mutex> hold(store.lock);
    store.roleType = roleType;
    // The page id is kept unsigned in the stroke; the cast brings a negative page back, so -1 gets
    // the same key here as in the other methods.
    auto& list = store.cache[cacheKeyOfPage(static_cast<std::int64_t>(stroke->pageId()))];
    if (!list) list = DrawModelList::create();
    auto& strokes = list->startPoints();
    // Compares pointers, not points. A page's cached list can be the shown list itself, in which
    // case the stroke may already be there and must not be added twice.
    if (std::find(strokes.begin(), strokes.end(), stroke) == strokes.end()) strokes.push_back(stroke);
}

void DoodleDrawView::saveDrawDataWithRoleTypeAndPointList(std::uint64_t roleType, const Stroke& stroke) {
    storeStroke(*store_, roleType, stroke);
}

std::function<void()> DoodleDrawView::saveTaskWithRoleTypeAndPointList(std::uint64_t roleType, const Stroke& stroke) {
    // The task holds the store and the stroke but not the view, so it can run later, even after
    // the view is gone.
    return [store = store_, roleType, stroke] { storeStroke(*store, roleType, stroke); };
}

void DoodleDrawView::saveDrawDataWithRoleTypePageId(std::uint64_t roleType, std::int32_t pageId) {
    std::lock_guard<std::mutex> hold(store_->lock);
    store_->roleType = roleType;
    store_->pageId = pageId;
    if (!store_->allPoints) store_->allPoints = DrawModelList::create();
    // The shown list itself goes into the cache, replacing what the page had. Strokes added to the
    // shown list afterwards therefore belong to the cached page too, until another list is shown.
    store_->cache[cacheKeyOfPage(pageId)] = store_->allPoints;
}

void DoodleDrawView::restoreCacheDataWithRoleTypePageIdIsNeedRepairDrawData(std::int64_t, std::int32_t pageId,
                                                                            bool repair) {
    {
        std::lock_guard<std::mutex> hold(store_->lock);
        auto found = store_->cache.find(cacheKeyOfPage(pageId));
        // An uncached page leaves the shown list as it is and asks for no redraw.
        if (found == store_->cache.end()) return;
        // From here on the shown list and the cached page are one object. The lock ends with this
        // block, because the calls below may lead back to methods that take it.
        store_->allPoints = found->second;
    }
    if (repair) reCountPoint();
    redrawAll();
}

void DoodleDrawView::removeCacheDataWithRoleTypePageId(std::int64_t, std::int32_t pageId) {
    std::lock_guard<std::mutex> hold(store_->lock);
    // The test is on the store's current page, not on the page asked for: while no page has been
    // set to 0 or above, nothing is removed. forgetCachedPage() removes without this test.
    if (store_->pageId < 0) return;
    store_->cache.erase(cacheKeyOfPage(pageId));
}

void DoodleDrawView::forgetCachedPage(std::int32_t pageId) {
    std::lock_guard<std::mutex> hold(store_->lock);
    store_->cache.erase(cacheKeyOfPage(pageId));
}

void DoodleDrawView::removeCurPageCacheData() {
    std::lock_guard<std::mutex> hold(store_->lock);
    // Drops the cache entry only. The strokes on screen stay, as the shown list keeps its own hold
    // on them.
    store_->cache.erase(cacheKeyOfPage(store_->pageId));
}

void DoodleDrawView::removeAllCacheData() {
    std::lock_guard<std::mutex> hold(store_->lock);
    store_->cache.clear();
}

std::shared_ptr<DrawModelList> DoodleDrawView::cachedPage(std::int32_t pageId) {
    std::lock_guard<std::mutex> hold(store_->lock);
    auto found = store_->cache.find(cacheKeyOfPage(pageId));
    return found == store_->cache.end() ? nullptr : found->second;
}

DrawModelList::StrokeList DoodleDrawView::cachedStrokes(std::int32_t pageId) {
    std::lock_guard<std::mutex> hold(store_->lock);
    auto found = store_->cache.find(cacheKeyOfPage(pageId));
    // A page that was never cached and one with no strokes both give an empty list; cachedPage()
    // tells them apart by returning null for the first.
    return found == store_->cache.end() || !found->second ? DrawModelList::StrokeList{} : found->second->startPoints();
}

void DoodleDrawView::clean() {
    {
        std::lock_guard<std::mutex> hold(store_->lock);
        // Lets go of the shown list without emptying it, so a cached page that shares it keeps its
        // strokes and can be restored.
        store_->allPoints.reset();
    }
    redrawAll();
}

std::int32_t DoodleDrawView::pageId() {
    std::lock_guard<std::mutex> hold(store_->lock);
    return store_->pageId;
}

void DoodleDrawView::setPageId(std::int32_t pageId) {
    std::lock_guard<std::mutex> hold(store_->lock);
    store_->pageId = pageId;
}

std::uint64_t DoodleDrawView::roleType() {
    std::lock_guard<std::mutex> hold(store_->lock);
    return store_->roleType;
}

// --- Rescaling ---

void DoodleDrawView::reCountPoint() { reCountPointIsHorizontal(screenIsHorizontal_); }

void DoodleDrawView::reCountPointIsHorizontal(bool horizontal) {
    // The task holds the view, so it stays alive until the delayed rescale has run.
    auto self = sharedAs<DoodleDrawView>();
    pf::DispatchQueue::main()->after(kDoodleOrientationDelay, [self, horizontal] { self->rescaleToOrientation(horizontal); });
}

// Brings the shown strokes from the canvas size they were drawn for to the layer's present size. A
// stroke 4 wide from a canvas 800 wide becomes 6 wide on a layer 1200 wide. The strokes are shared
// with the cache, so a cached page holding them changes as well.
void DoodleDrawView::rescaleToOrientation(bool horizontal) {
    const ui::Size to = bounds().size;
    for (const auto& stroke : shownStrokes()) {
        const ui::Size from = stroke->canveViewSize();
        // A stroke with no canvas has nothing to scale from; scaling would pile it up in the middle.
        if (from.width <= 0 || from.height <= 0) continue;
        // Points moved in place are not told by the kept picture's marks: the page is drawn anew.
        bool changed = from != to;
        stroke->setStartPoint(doodleRescaled(stroke->startPoint(), from, to));
        // A width is a share of the layer's width, as the points are of its size: a stroke
        // drawn on a board not yet sized (a catch-up at entry) is as wide as one drawn here.
        if (to.width > 0) stroke->setLineWidth(stroke->lineWidth() * (to.width / from.width));
        // A new orientation counts as a change even at equal sizes, for the stroke here and for
        // each point below.
        if (stroke->screenIsHorizontal() != horizontal) {
            stroke->setScreenIsHorizontal(horizontal);
            changed = true;
        }
        for (auto& point : stroke->points()) {
            point->setPoint(doodleRescaled(point->point(), from, to));
            if (point->screenIsHorizontal() != horizontal) {
                point->setScreenIsHorizontal(horizontal);
                changed = true;
            }
        }
        // The stroke now belongs to the new canvas. Without this a second pass would scale it
        // again; with it, a pass at the same size has a factor of 1.
        stroke->setCanveViewSize(to);
        if (changed) redrawAll();
    }
}

// Shrinks the strokes for a layer lower than the screen and undoes it at full height. On a screen
// 768 high, a size of 512 by 384 gives the rate 0.5 and the full width 1024: a width of 4 becomes
// 2 and the point (100, 200) becomes (50, 100). Back at 1024 by 768, 2 / 512 * 1024 gives 4, and
// the points are doubled.
void DoodleDrawView::reCountPointWithSize(ui::Size size) {
    const double screenHeight = ui::Screen::mainScreen().bounds().size.height;
    const bool shrunk = size.height != screenHeight;
    // Back at full height with no shrink to undo: nothing to divide by.
    if (!shrunk && (screenRate_ == 0 || origalCanveWidth_ == 0)) return;
    if (shrunk && screenHeight <= 0) return;
    for (const auto& stroke : shownStrokes()) {
        if (shrunk) {
            screenRate_ = size.height / screenHeight;
            // The full width is taken as 4:3 of the screen height. It is worked out again for each
            // stroke because the member is overwritten below; otherwise the second stroke would be
            // divided by the shrunk width.
            origalCanveWidth_ = screenHeight * 4 / 3;
            stroke->setLineWidth(stroke->lineWidth() / origalCanveWidth_ * size.width);
            // Kept for the way back, where line widths are divided by the shrunk width.
            origalCanveWidth_ = size.width;
        } else {
            stroke->setLineWidth(stroke->lineWidth() / origalCanveWidth_ * size.width);
        }
        // Both axes use the height's rate, so shapes keep their proportions; the way back uses its
        // inverse.
        const double factor = shrunk ? screenRate_ : 1 / screenRate_;
        const ui::Point s = stroke->startPoint();
        stroke->setStartPoint({s.x * factor, s.y * factor});
        for (auto& point : stroke->points()) {
            const ui::Point p = point->point();
            point->setPoint({p.x * factor, p.y * factor});
        }
        redrawAll();
    }
}

}  // namespace kvr
