/*
 * Turns single-finger touches into strokes in the base layer's list and keeps that list in the
 * user's settings under a key made from the answer id. Drawing, saving and reading the list each
 * pull in the stored strokes first, and a flag makes that happen once, so the answer id has to be
 * set before the first of them. A touch opens a stroke, which becomes the current one, and moves
 * append points to it. Stroke and point counts, stored strokes included, are held to the codec's
 * caps.
 */
#include "HomeWork/Annotation/HomeWorkCommentView.h"

#include <nlohmann/json.hpp>

#include "Base/BaseHelper/BaseHelper.h"
#include "BaseDatas/Helper/DataDefault.h"
#include "BaseDatas/Model/LocalDrawModel.h"
#include "CourseHandle/DoodleMainManager.h"
#include "HomeWork/Annotation/HomeWorkCommentStrokeCodec.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Touch.h"

namespace kvr {

namespace {

constexpr double kCommentPenWidth = 4;
constexpr double kCommentEraserWidth = 40;
constexpr double kCommentMarkerSide = 44;

std::size_t hwCommentTouchCount(const ui::TouchSet& touches, ui::Event* event) {
    return event ? event->allTouches().size() : touches.size();
}

}  // namespace

HomeWorkCommentView::HomeWorkCommentView(const ui::Rect& frame)
    // A board state of its own: the lesson's page ids have nothing to do with a picture.
    : DoodleDrawView(frame, DoodleMainManager::create()) {
    setBackgroundColor(ui::Color::clear());
    setScreenIsHorizontal(true);
}

std::shared_ptr<HomeWorkCommentView> HomeWorkCommentView::create(const ui::Rect& frame) {
    return ui::make<HomeWorkCommentView>(frame);
}

std::shared_ptr<HomeWorkCommentView> HomeWorkCommentView::initWithDefaultTypeAndColor(std::uint64_t type,
                                                                                     std::optional<ui::Color> color) {
    auto view = create();
    view->setDrawTypeNumber(type);
    // After the type, since choosing pen or eraser overwrites the colour.
    if (color) view->setBrushColor(color);
    return view;
}

ui::Color HomeWorkCommentView::penColor() { return ui::Color::rgb255(241, 25, 25); }

// A number other than pen or eraser is remembered but leaves colour, width and eraser flag as they
// were.
void HomeWorkCommentView::setDrawTypeNumber(std::uint64_t type) {
    drawTypeNumber_ = type;
    if (type == kPen) {
        brushColor_ = penColor();
        brushWidth_ = kCommentPenWidth;
        isEraserStatus_ = false;
    } else if (type == kEraser) {
        // An eraser stroke carries no colour; the flag copied into the stroke marks it.
        brushColor_.reset();
        brushWidth_ = kCommentEraserWidth;
        isEraserStatus_ = true;
    }
}

const std::shared_ptr<ui::ImageView>& HomeWorkCommentView::drawEraserImageView() {
    if (!drawEraserImageView_) {
        drawEraserImageView_ = ui::ImageView::create(ui::Rect(0, 0, kCommentMarkerSide, kCommentMarkerSide));
        drawEraserImageView_->setImage(BaseHelper::themeImageWithImageName("drawEraser"));
        drawEraserImageView_->setHidden(true);
        drawEraserImageView_->setUserInteractionEnabled(false);
        addSubview(drawEraserImageView_);
    }
    return drawEraserImageView_;
}

std::shared_ptr<DrawModelList> HomeWorkCommentView::allPoints() {
    loadStoredStrokes();
    return DoodleDrawView::allPoints();
}

void HomeWorkCommentView::loadStoredStrokes() {
    if (loaded_) return;
    // Set before reading, so a missing or unreadable entry is not tried again at each redraw.
    loaded_ = true;
    auto stored = getLocalPoints();
    if (!stored) return;
    auto list = DoodleDrawView::allPoints();
    list->setLineCap(stored->lineCap());
    list->setLineJoin(stored->lineJoin());
    for (const auto& stroke : stored->startPoints()) {
        addShownStroke(stroke);
        // Loaded points count towards the cap too, or a reopened annotation could outgrow what
        // reads back.
        if (stroke) pointCount_ += stroke->points().size();
    }
}

bool HomeWorkCommentView::refuseBeyondCaps(bool full) {
    if (!full) return false;
    // What is drawn must read back whole: past the caps the stored list would be cut.
    if (!capNoticeShown_) BaseHelper::showProgressHudWithText(kFullNotice);
    capNoticeShown_ = true;
    return true;
}

void HomeWorkCommentView::beginDrawWithPoint(ui::Point point) {
    loadStoredStrokes();
    capNoticeShown_ = false;
    // With 4999 strokes one more is accepted, with 5000 the touch is refused. The stored strokes
    // must be in the list by now to be counted.
    if (refuseBeyondCaps(DoodleDrawView::allPoints()->startPoints().size() >= HomeWorkCommentStrokeCodec::kMaxStrokes)) {
        // Without this the moves of the refused touch would lengthen the previous stroke.
        current_.reset();
        return;
    }
    auto stroke = DrawPointModelList::createDrawPointModelListWithStartPoint(point);
    stroke->setLineColor(brushColor_);
    // Thousandths become layer units: on a layer 500 wide the pen's 4 gives 2 and the eraser's 40
    // gives 20.
    stroke->setLineWidth(brushWidth_ / 1000 * bounds().size.width);
    stroke->setDrawType(drawTypeNumber_);
    stroke->setIsErasureStatus(isEraserStatus_);
    addShownStroke(stroke);
    current_ = stroke;
    beginDrawWithPointAndPointList(point, stroke);
}

void HomeWorkCommentView::moveDrawWithPoint(ui::Point point) {
    if (!current_) return;
    if (refuseBeyondCaps(pointCount_ >= HomeWorkCommentStrokeCodec::kMaxPoints)) return;
    ++pointCount_;
    current_->points().push_back(LocalDrawModel::createLocalDrawModelWithPointAndScreen(point, screenIsHorizontal()));
    moveDrawWithPointAndPointList(point, current_);
}

void HomeWorkCommentView::clean() {
    // Counts as loaded even if nothing was read yet; otherwise the next redraw would bring the
    // stored strokes back.
    loaded_ = true;
    current_.reset();
    pointCount_ = 0;
    DoodleDrawView::clean();
}

std::string HomeWorkCommentView::getKey() const { return "kvr.homeworkComment.cache_" + answerId_; }

void HomeWorkCommentView::saveLocalPoints() {
    // Goes through this class's own list, which loads the stored strokes first, so saving before
    // anything was drawn does not replace them with an empty list.
    DataDefault::setObjectForKeyIsPrivate(HomeWorkCommentStrokeCodec::dictionaryOfStrokes(*allPoints()), getKey(),
                                          true);
}

std::shared_ptr<DrawModelList> HomeWorkCommentView::getLocalPoints() const {
    return HomeWorkCommentStrokeCodec::strokesOfDictionary(DataDefault::objectForKeyIsPrivate(getKey(), true));
}

void HomeWorkCommentView::drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) {
    loadStoredStrokes();
    DoodleDrawView::drawRect(ctx, rect);
}

void HomeWorkCommentView::showEraserAt(std::optional<ui::Point> point) {
    // Builds the hidden marker on first use, even when there is no point to show.
    const auto& marker = drawEraserImageView();
    marker->setHidden(!point);
    if (point) {
        marker->setCenter(*point);
        bringSubviewToFront(marker);
    }
}

void HomeWorkCommentView::touchesBeganWithEvent(const ui::TouchSet& touches, ui::Event* event) {
    // The event knows fingers that are already down, the set only those that just landed; without
    // an event the set has to do.
    if (touches.empty() || hwCommentTouchCount(touches, event) > 1) return;
    const ui::Point point = (*touches.begin())->locationInView(this);
    beginDrawWithPoint(point);
    showEraserAt(drawTypeNumber_ == kEraser ? std::optional<ui::Point>(point) : std::nullopt);
}

void HomeWorkCommentView::touchesMovedWithEvent(const ui::TouchSet& touches, ui::Event*) {
    if (touches.empty()) return;
    const ui::Point point = (*touches.begin())->locationInView(this);
    moveDrawWithPoint(point);
    // Looks at the field, not the getter, so that pen strokes never create the marker here.
    if (drawEraserImageView_ && !drawEraserImageView_->isHidden()) drawEraserImageView_->setCenter(point);
}

// Only the marker needs care: the stroke has been in the list since the touch began.
void HomeWorkCommentView::touchesEndedWithEvent(const ui::TouchSet&, ui::Event*) { showEraserAt(std::nullopt); }

void HomeWorkCommentView::touchesCancelledWithEvent(const ui::TouchSet&, ui::Event*) { showEraserAt(std::nullopt); }

}  // namespace kvr
