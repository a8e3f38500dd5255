#include "DataTransfer/DoodleDrawView.h"

#include <algorithm>
#include <cmath>

#include "BaseDatas/Model/LocalDrawModel.h"
#include "CourseHandle/DoodleAction.h"
#include "CourseHandle/DoodleMainManager.h"
#include "CourseHandle/PositionHandler.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Screen.h"

namespace kvr {

namespace {

constexpr double kDoodleOrientationDelay = 0.3;

// Colour of a received stroke: the first of red, black, blue, green and orange.
std::optional<ui::Color> doodleColorOfType(std::int64_t type) {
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
    return PositionHandler::toOriginalPositionWithLocationAndToViewSize(
        PositionHandler::toLogicPositionWithLocationAndOrignialViewSize(p, from), to);
}

void doodleAddArrow(ui::GraphicsContext& ctx, ui::Point start, ui::Point tip, double w) {
    ctx.addLineToPoint(tip.x, tip.y);
    double length = 5 * w, head = 5 * w;
    const double d = LocalDrawModel::distanceOfPointWithPoint(start, tip);
    if (head >= d / 2) length = head = d / 2;
    const double a = std::atan2(start.y - tip.y, start.x - tip.x);
    ctx.strokePath();
    ctx.moveToPoint(tip.x, tip.y);
    ctx.addLineToPoint(tip.x + length * std::cos(a) - head / 2 * std::sin(a),
                       tip.y + length * std::sin(a) + head / 2 * std::cos(a));
    ctx.moveToPoint(tip.x, tip.y);
    ctx.addLineToPoint(tip.x + length * std::cos(a) + head / 2 * std::sin(a),
                       tip.y + length * std::sin(a) - head / 2 * std::cos(a));
}

}  // namespace

std::shared_ptr<DoodleDrawView> DoodleDrawView::create(const ui::Rect& frame,
                                                       std::shared_ptr<DoodleMainManager> board) {
    if (!board) board = DoodleMainManager::shareDoodleMainManager();
    return ui::make<DoodleDrawView>(frame, std::move(board));
}

DoodleDrawView::DoodleDrawView(const ui::Rect& frame, std::shared_ptr<DoodleMainManager> board)
    : View(frame), board_(std::move(board)) {
    setOpaque(false);
}

DoodleDrawView::~DoodleDrawView() {
    std::lock_guard<std::mutex> hold(store_->lock);
    store_->cache.clear();
}

std::string DoodleDrawView::cacheKeyOfPage(std::int64_t pageId) { return "0_" + std::to_string(pageId); }

// --- Drawing ---

void DoodleDrawView::drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) { localDrawRect(ctx, rect); }

namespace {

bool doodleClears(const DrawPointModelList& stroke) { return stroke.isErasureStatus() && !stroke.lineColor(); }

// Drawn as a round-capped, round-joined polyline through its points.
bool doodleIsPolyline(const DrawPointModelList& stroke) {
    return doodleHas(stroke, DoodleAction::kTypeEraser) || doodleHas(stroke, DoodleAction::kTypePen) ||
           doodleHas(stroke, DoodleAction::kTypeLine);
}

// Whole device pixels under a transform of a scale and a translation only (none else).
std::optional<ui::Rect> doodlePixelArea(const ui::AffineTransform& m, const ui::Rect& rect) {
    if (m.b != 0 || m.c != 0 || !(m.a > 0) || m.a != m.d) return std::nullopt;
    auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
    if (!whole(m.tx) || !whole(m.ty)) return std::nullopt;
    const double x0 = std::floor(rect.minX() * m.a) / m.a, y0 = std::floor(rect.minY() * m.a) / m.a;
    const double x1 = std::ceil(rect.maxX() * m.a) / m.a, y1 = std::ceil(rect.maxY() * m.a) / m.a;
    return ui::Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

DoodleDrawView::KeptMark DoodleDrawView::keptMarkOf(const Stroke& stroke) {
    KeptMark mark;
    mark.stroke = stroke;
    mark.points = stroke->points().size();
    mark.last = stroke->points().empty() ? stroke->startPoint() : stroke->points().back()->point();
    mark.start = stroke->startPoint();
    mark.lineWidth = stroke->lineWidth();
    mark.lineColor = stroke->lineColor();
    return mark;
}

bool DoodleDrawView::KeptMark::matches(const Stroke& other) const {
    // Read in place: a page's every stroke is compared on each move of a finger.
    if (other != stroke) return false;
    const auto& now = other->points();
    if (now.size() != points) return false;
    const ui::Point end = now.empty() ? other->startPoint() : now.back()->point();
    const ui::Point first = other->startPoint();
    return end.x == last.x && end.y == last.y && first.x == start.x && first.y == start.y &&
           other->lineWidth() == lineWidth && other->lineColor() == lineColor;
}

void DoodleDrawView::localDrawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) {
    const auto strokes = shownStrokes();
    if (strokes.empty()) {
        kept_.reset();
        return;
    }
    const auto pixelArea = doodlePixelArea(ctx.getCTM(), rect);
    const ui::Rect area = pixelArea ? *pixelArea : rect;
    const double scale = ctx.getCTM().a;
    const ui::Rect whole = bounds();

    // The strokes that did not change come from a kept picture of them and only the changed
    // ones are stroked again: a move of a finger costs copies of the area and the segments
    // near it, and the first move of a stroke on a page just shown draws no other stroke.
    std::size_t from = 0;
    if (pixelArea && strokes.size() > 1 && whole.origin.x == 0 && whole.origin.y == 0) {
        std::size_t same = 0;
        const bool fits = kept_ && keptScale_ == scale && keptSize_.width == whole.size.width &&
                          keptSize_.height == whole.size.height && keptMarks_.size() <= strokes.size();
        if (fits)
            while (same < keptMarks_.size() && keptMarks_[same].matches(strokes[same])) ++same;
        // Strokes that came after the kept ones and that no touch is growing join the kept
        // picture where they lie on it (drawn in order onto it, as a new picture would have
        // them): the first stroke begun on a page just shown then grows alone over it.
        if (fits && same == keptMarks_.size() && same + 1 < strokes.size()) {
            const auto touched = touched_.lock();
            if (!touched || std::find(strokes.begin() + static_cast<std::ptrdiff_t>(same), strokes.end() - 1, touched) ==
                                strokes.end() - 1) {
                addKeptStrokes(strokes, same, strokes.size() - 1);
                same = strokes.size() - 1;
            }
        }
        // A clearing eraser among the strokes drawn again would make every stroke be drawn
        // again (see below): it goes into the kept picture instead.
        const bool clearsAfter =
            same + 1 < strokes.size() &&
            std::any_of(strokes.begin() + static_cast<std::ptrdiff_t>(same), strokes.end() - 1,
                        [](const Stroke& s) { return s && doodleClears(*s); });
        if (!fits || same < keptMarks_.size() || strokes.size() - same > kKeptStrokesRedrawn || clearsAfter) {
            keepStrokes({strokes.begin(), strokes.end() - 1}, scale);
            same = kept_ ? strokes.size() - 1 : 0;
        }
        from = same;
    }
    // A clearing eraser drawn again over the kept picture would clear what lies under the
    // layer: then everything is drawn again in a backing of the layer's own.
    const bool clearing = std::any_of(strokes.begin() + static_cast<std::ptrdiff_t>(from), strokes.end(),
                                      [](const Stroke& s) { return s && doodleClears(*s); });
    if (clearing) from = 0;

    // A growing pen or eraser, the one stroke left over the kept picture, comes from a picture
    // of its own, stroked again only where it grew: a move costs its new segment's stroke
    // and two copies of the area, not every segment of the stroke inside the area.
    const bool fromGrowing = pixelArea && from > 0 && from + 1 == strokes.size() && !clearing && strokes[from] &&
                             doodleIsPolyline(*strokes[from]);
    if (fromGrowing) growStroke(strokes[from], scale);

    ctx.saveGState();
    ctx.clipToRect(area);
    if (from > 0) ctx.drawContextAtPoint(*kept_, {0, 0});
    if (fromGrowing) {
        ctx.drawContextAtPoint(*growing_.picture, {0, 0});
        ctx.restoreGState();
        return;
    }
    // The layer's own backing: an eraser clears the strokes, not what lies under the layer.
    // Without a clearing eraser the strokes go straight onto the context (a backing costs
    // a whole composite on every move of a finger).
    if (clearing) ctx.beginTransparencyLayer();
    ctx.setLineCap(ui::LineCap::Round);
    ctx.setLineJoin(ui::LineJoin::Round);
    for (std::size_t i = from; i < strokes.size(); ++i) drawStroke(ctx, *strokes[i], area);
    if (clearing) ctx.endTransparencyLayer();
    ctx.restoreGState();
}

void DoodleDrawView::keepStrokes(const DrawModelList::StrokeList& strokes, double scale) {
    kept_.reset();
    keptMarks_.clear();
    const ui::Rect whole = bounds();
    if (strokes.empty() || whole.size.width <= 0 || whole.size.height <= 0) return;
    auto picture = ui::GraphicsContext::createBitmap(whole.size, scale);
    picture->setLineCap(ui::LineCap::Round);
    picture->setLineJoin(ui::LineJoin::Round);
    // Its own transparent backing: a clearing eraser clears the strokes under it only.
    for (const auto& stroke : strokes) drawStroke(*picture, *stroke, whole);
    kept_ = std::move(picture);
    keptScale_ = scale;
    keptSize_ = whole.size;
    for (const auto& stroke : strokes) keptMarks_.push_back(keptMarkOf(stroke));
}

void DoodleDrawView::addKeptStrokes(const DrawModelList::StrokeList& strokes, std::size_t from, std::size_t to) {
    const ui::Rect whole(0, 0, keptSize_.width, keptSize_.height);
    for (std::size_t i = from; i < to; ++i) {
        if (strokes[i]) drawStroke(*kept_, *strokes[i], whole);
        keptMarks_.push_back(keptMarkOf(strokes[i]));
    }
}

void DoodleDrawView::growStroke(const Stroke& stroke, double scale) {
    auto& g = growing_;
    const ui::Rect whole = bounds();
    if (!g.picture || g.scale != scale || g.size != whole.size) {
        g = GrowingPicture{};
        g.picture = ui::GraphicsContext::createBitmap(whole.size, scale);
        g.picture->setLineCap(ui::LineCap::Round);
        g.picture->setLineJoin(ui::LineJoin::Round);
        g.scale = scale;
        g.size = whole.size;
    }
    const auto& points = stroke->points();
    // Grown since (points added, none changed) or another stroke: then drawn whole.
    const KeptMark& m = g.mark;
    const bool grown = m.stroke == stroke && m.points <= points.size() && m.start == stroke->startPoint() &&
                       m.lineWidth == stroke->lineWidth() && m.lineColor == stroke->lineColor() &&
                       (m.points == 0 || points[m.points - 1]->point() == m.last);
    std::size_t first = 0;
    if (!grown) {
        if (g.written) g.picture->clearRect(*g.written);
        g.written.reset();
    } else {
        if (m.points == points.size()) return;
        first = m.points;
    }
    // Where the new segments' ink reaches: from the point before them, half the pen and two
    // pixels of anti-aliasing out.
    ui::Point p = first == 0 ? stroke->startPoint() : points[first - 1]->point();
    double minX = p.x, minY = p.y, maxX = p.x, maxY = p.y;
    for (std::size_t i = first; i < points.size(); ++i) {
        p = points[i]->point();
        minX = std::min(minX, p.x), minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
    const double margin = std::max(stroke->lineWidth(), 1.0) / 2 + 2;
    const ui::Rect reach(minX - margin, minY - margin, maxX - minX + 2 * margin, maxY - minY + 2 * margin);
    const auto box = doodlePixelArea(g.picture->getCTM(), reach);
    if (!box) return;
    g.picture->saveGState();
    g.picture->clipToRect(*box);
    g.picture->clearRect(*box);
    drawStroke(*g.picture, *stroke, *box);
    g.picture->restoreGState();
    g.written = g.written ? g.written->unionWith(*box) : *box;
    g.mark = keptMarkOf(stroke);
}

void DoodleDrawView::drawStroke(ui::GraphicsContext& ctx, const DrawPointModelList& stroke, const ui::Rect& area) {
    const ui::Point start = stroke.startPoint();
    const auto& points = stroke.points();
    const bool polyline = doodleIsPolyline(stroke);
    // How far the ink reaches from the path: half the pen for a round-capped polyline (and
    // two pixels of anti-aliasing), the pen and an arrow's head for the shapes.
    const double pen = std::max(stroke.lineWidth(), 1.0);
    const double margin = polyline || points.empty() ? pen / 2 + 2 : 4 * pen + 2;
    // Strokes wholly outside the area redrawn are skipped: stroking every path of the page
    // on each move of a finger cost milliseconds.
    double minX = start.x, minY = start.y, maxX = start.x, maxY = start.y;
    for (const auto& model : points) {
        const ui::Point p = model->point();
        minX = std::min(minX, p.x), minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
    if (!ui::Rect(minX - margin, minY - margin, maxX - minX + 2 * margin, maxY - minY + 2 * margin).intersects(area))
        return;
    ctx.setLineWidth(stroke.lineWidth());
    // A stroke without a colour is drawn black; an eraser without one clears.
    ctx.setStrokeColor(stroke.lineColor().value_or(ui::Color::black()));
    ctx.setBlendMode(doodleClears(stroke) ? ui::BlendMode::Clear : ui::BlendMode::Normal);
    ctx.beginPath();
    if (points.empty()) {
        ctx.moveToPoint(start.x, start.y);
        ctx.addLineToPoint(start.x, start.y);
        ctx.strokePath();
        return;
    }
    if (polyline) {
        // Only the segments whose ink reaches the area go into the path: a long stroke
        // growing under the finger is otherwise stroked whole on every move. The ink of a
        // round-capped, round-joined polyline is the union of its segments' ink, so the
        // segments left out change no pixel of the area.
        ui::Point from = start;
        bool open = false, any = false;
        for (const auto& model : points) {
            const ui::Point p = model->point();
            const ui::Rect segment(std::min(from.x, p.x) - margin, std::min(from.y, p.y) - margin,
                                   std::abs(p.x - from.x) + 2 * margin, std::abs(p.y - from.y) + 2 * margin);
            if (segment.intersects(area)) {
                if (!open) ctx.moveToPoint(from.x, from.y);
                ctx.addLineToPoint(p.x, p.y);
                open = any = true;
            } else {
                open = false;
            }
            from = p;
        }
        if (any)
            ctx.strokePath();
        else
            ctx.beginPath();
        return;
    }
    ctx.moveToPoint(start.x, start.y);
    for (const auto& model : points) {
        const ui::Point p = model->point();
        if (doodleHas(stroke, DoodleAction::kTypeRect)) {
            ctx.addRect(getDrawRectWithFirstPointSecondPointLineWidth(start, p, stroke.lineWidth()).standardized());
        } else if (doodleHas(stroke, DoodleAction::kTypeEllipse)) {
            ctx.addEllipseInRect(getDrawRectWithFirstPointSecondPointLineWidth(start, p, stroke.lineWidth()).standardized());
        } else if (doodleHas(stroke, DoodleAction::kTypeArrow)) {
            doodleAddArrow(ctx, start, p, stroke.lineWidth());
        }
    }
    ctx.strokePath();
}

void DoodleDrawView::layoutSubviews() {
    View::layoutSubviews();
    canveViewSize_ = bounds().size;
}

void DoodleDrawView::redrawRect(const ui::Rect& rect) {
    setNeedsDisplayInRect(rect);
    if (redrawObserver_) redrawObserver_(rect);
}

void DoodleDrawView::redrawAll() {
    // Strokes may have moved or changed in place (a rescale, a restore): nothing kept holds.
    kept_.reset();
    keptMarks_.clear();
    growing_.mark.stroke.reset();
    setNeedsDisplay();
    if (redrawObserver_) redrawObserver_(bounds());
}

std::optional<ui::Color> DoodleDrawView::eraserColor() const {
    auto background = backgroundColor();
    if (!background || background->a == 0) return std::nullopt;
    return background;
}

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

void DoodleDrawView::beginDrawWithPointAndPointList(ui::Point, const Stroke& stroke) {
    if (stroke) touched_ = stroke;
    if (!stroke || !doodleHas(*stroke, DoodleAction::kTypePen)) return;
    redrawRect(brushRectForFirstPointSecondPointLineWidth(stroke->startPoint(), stroke->startPoint(),
                                                          stroke->lineWidth()));
}

void DoodleDrawView::moveDrawWithPointAndPointList(ui::Point point, const Stroke& stroke) {
    if (!stroke) return;
    touched_ = stroke;
    if (doodleHas(*stroke, DoodleAction::kTypeEraser) && stroke->isErasureStatus()) stroke->setLineColor(eraserColor());
    growthRegion(point, stroke);
}

void DoodleDrawView::growthRegion(ui::Point point, const Stroke& stroke) {
    const double w = stroke->lineWidth();
    const auto& points = stroke->points();
    if (doodleHas(*stroke, DoodleAction::kTypeEraser) || doodleHas(*stroke, DoodleAction::kTypePen)) {
        if (points.empty()) return;
        const ui::Point from = points.size() == 1 ? stroke->startPoint() : points[points.size() - 2]->point();
        redrawRect(brushRectForFirstPointSecondPointLineWidth(from, point, w));
    } else if ((stroke->drawType() & DoodleAction::kShapeMask) != 0 && !points.empty()) {
        redrawRect(brushRectForFirstPointSecondPointLineWidth(stroke->minDrawPoint(), stroke->maxDrawPoint(), w));
    }
}

// --- Received strokes ---

DoodleDrawView::Stroke DoodleDrawView::drawViewProDoodleAction(const std::shared_ptr<DoodleAction>& action) {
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
    if (action->isEraser()) stroke->setLineColor(eraserColor());

    const bool current = action->pageId() == board_->pageId();
    if (current) addShownStroke(stroke);
    if (doodleHas(*stroke, DoodleAction::kTypePen) || doodleHas(*stroke, DoodleAction::kTypeEraser)) {
        for (std::size_t i = 1; i < entries.size(); ++i) {
            const ui::Point p = toView(entries[i]);
            stroke->points().push_back(LocalDrawModel::createLocalDrawModelWithPointAndScreen(p, screenIsHorizontal_));
            if (current) growthRegion(p, stroke);
        }
    } else if ((stroke->drawType() & DoodleAction::kShapeMask) != 0) {
        const ui::Point s = stroke->startPoint(), p = toView(entries.back());
        stroke->points().push_back(LocalDrawModel::createLocalDrawModelWithPointAndScreen(p, screenIsHorizontal_));
        stroke->setMinDrawPoint({std::min(s.x, p.x), std::min(s.y, p.y)});
        stroke->setMaxDrawPoint({std::max(s.x, p.x), std::max(s.y, p.y)});
        if (current) growthRegion(p, stroke);
    }
    return stroke;
}

void DoodleDrawView::playBackDrawWithModel(const std::vector<std::shared_ptr<DoodleAction>>& actions) {
    for (const auto& action : actions) drawViewProDoodleAction(action);
}

// --- Shown list and cache ---

std::shared_ptr<DrawModelList> DoodleDrawView::allPoints() {
    std::lock_guard<std::mutex> hold(store_->lock);
    if (!store_->allPoints) store_->allPoints = DrawModelList::create();
    return store_->allPoints;
}

DrawModelList::StrokeList DoodleDrawView::shownStrokes() {
    std::lock_guard<std::mutex> hold(store_->lock);
    return store_->allPoints ? store_->allPoints->startPoints() : DrawModelList::StrokeList{};
}

void DoodleDrawView::addShownStroke(const Stroke& stroke) {
    if (!stroke) return;
    std::lock_guard<std::mutex> hold(store_->lock);
    if (!store_->allPoints) store_->allPoints = DrawModelList::create();
    store_->allPoints->startPoints().push_back(stroke);
}

void DoodleDrawView::storeStroke(Store& store, std::uint64_t roleType, const Stroke& stroke) {
    if (!stroke) return;
    std::lock_guard<std::mutex> hold(store.lock);
    store.roleType = roleType;
    auto& list = store.cache[cacheKeyOfPage(static_cast<std::int64_t>(stroke->pageId()))];
    if (!list) list = DrawModelList::create();
    auto& strokes = list->startPoints();
    if (std::find(strokes.begin(), strokes.end(), stroke) == strokes.end()) strokes.push_back(stroke);
}

void DoodleDrawView::saveDrawDataWithRoleTypeAndPointList(std::uint64_t roleType, const Stroke& stroke) {
    storeStroke(*store_, roleType, stroke);
}

std::function<void()> DoodleDrawView::saveTaskWithRoleTypeAndPointList(std::uint64_t roleType, const Stroke& stroke) {
    return [store = store_, roleType, stroke] { storeStroke(*store, roleType, stroke); };
}

void DoodleDrawView::saveDrawDataWithRoleTypePageId(std::uint64_t roleType, std::int32_t pageId) {
    std::lock_guard<std::mutex> hold(store_->lock);
    store_->roleType = roleType;
    store_->pageId = pageId;
    if (!store_->allPoints) store_->allPoints = DrawModelList::create();
    store_->cache[cacheKeyOfPage(pageId)] = store_->allPoints;
}

void DoodleDrawView::restoreCacheDataWithRoleTypePageIdIsNeedRepairDrawData(std::int64_t, std::int32_t pageId,
                                                                            bool repair) {
    {
        std::lock_guard<std::mutex> hold(store_->lock);
        auto found = store_->cache.find(cacheKeyOfPage(pageId));
        if (found == store_->cache.end()) return;
        store_->allPoints = found->second;
    }
    if (repair) reCountPoint();
    redrawAll();
}

void DoodleDrawView::removeCacheDataWithRoleTypePageId(std::int64_t, std::int32_t pageId) {
    std::lock_guard<std::mutex> hold(store_->lock);
    if (store_->pageId < 0) return;
    store_->cache.erase(cacheKeyOfPage(pageId));
}

void DoodleDrawView::removeCurPageCacheData() {
    std::lock_guard<std::mutex> hold(store_->lock);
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

void DoodleDrawView::clean() {
    {
        std::lock_guard<std::mutex> hold(store_->lock);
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
    auto self = sharedAs<DoodleDrawView>();
    pf::DispatchQueue::main()->after(kDoodleOrientationDelay, [self, horizontal] { self->rescaleToOrientation(horizontal); });
}

void DoodleDrawView::rescaleToOrientation(bool horizontal) {
    const ui::Size to = bounds().size;
    for (const auto& stroke : shownStrokes()) {
        const ui::Size from = stroke->canveViewSize();
        // A stroke with no canvas has nothing to scale from; scaling would pile it up in the middle.
        if (from.width <= 0 || from.height <= 0) continue;
        bool changed = false;
        stroke->setStartPoint(doodleRescaled(stroke->startPoint(), from, to));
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
        stroke->setCanveViewSize(to);
        if (changed) redrawAll();
    }
}

void DoodleDrawView::reCountPointWithSize(ui::Size size) {
    const double screenHeight = ui::Screen::mainScreen().bounds().size.height;
    const bool shrunk = size.height != screenHeight;
    // Back at full height with no shrink to undo: nothing to divide by.
    if (!shrunk && (screenRate_ == 0 || origalCanveWidth_ == 0)) return;
    if (shrunk && screenHeight <= 0) return;
    for (const auto& stroke : shownStrokes()) {
        if (shrunk) {
            screenRate_ = size.height / screenHeight;
            origalCanveWidth_ = screenHeight * 4 / 3;
            stroke->setLineWidth(stroke->lineWidth() / origalCanveWidth_ * size.width);
            origalCanveWidth_ = size.width;
        } else {
            stroke->setLineWidth(stroke->lineWidth() / origalCanveWidth_ * size.width);
        }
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
