/*
 * Turns touches on a board into drawn strokes, keeps them in a cache and hands them to a command
 * sender, and passes commands that arrive from outside on to the drawing layer or the host
 * delegate. A local stroke lives in two parallel objects, a point list for the layer and an action
 * for sending, which are created at touch-down, grown on moves and finished at touch-up. Outgoing
 * requests go through sendOperator_, while board_ supplies the current page for both directions.
 * After the layer has been wiped, hasClean_ marks that the cached strokes must be repainted before
 * the next stroke is drawn.
 */
#include "DataTransfer/DoodleMainView.h"

#include <cmath>
#include <limits>

#include "Base/BaseHelper/BaseHelper.h"
#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/DrawPointModelList.h"
#include "BaseDatas/Model/LocalDrawModel.h"
#include "CourseHandle/DoodleAction.h"
#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/DoodleDrawView.h"
#include "DataTransfer/DoodleMainViewHandleDelegate.h"
#include "DataTransfer/SendOperator.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Touch.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

namespace {

constexpr double kDoodleEraserCursorSide = 44;
constexpr double kDoodleOneDay = 24 * 60 * 60;
constexpr std::uint64_t kDoodleLogLevel = 4;
constexpr std::uint64_t kDoodleLogModule = 2;
// A finished local stroke is cached under the teacher's role whatever the board's role.
constexpr std::uint64_t kDoodleSaveRoleType = 1;

// Only the shape tools: one of line, rectangle, ellipse, arrow and nothing else.
bool doodleIsShapeOnly(std::uint64_t drawType) {
    // Both tests are needed: the first rejects a type with no shape bit, such as 0, and the second
    // rejects a shape bit combined with a bit outside the mask, such as a shape drawn while
    // another tool's bit is set.
    const auto shapes = static_cast<std::uint64_t>(DoodleAction::kShapeMask);
    return (drawType & shapes) != 0 && (drawType & ~shapes) == 0;
}

}  // namespace

// Without a board the view joins the shared one, so its page follows that manager. An explicit
// isStudent wins over the global setting even when it is false, because the optional is tested for
// presence and not for its value. The string argument is not read.
std::shared_ptr<DoodleMainView> DoodleMainView::initWithRoleCourseId(bool isTeacher, const std::string&,
                                                                     std::shared_ptr<DoodleMainManager> board,
                                                                     std::optional<bool> isStudent) {
    if (!board) board = DoodleMainManager::shareDoodleMainManager();
    const bool student = isStudent ? *isStudent : VNTGlobal::sharedVNTGlobal()->getIsStudent();
    return ui::make<DoodleMainView>(isTeacher, std::move(board), student);
}

DoodleMainView::DoodleMainView(bool isTeacher, std::shared_ptr<DoodleMainManager> board, bool isStudent)
    : View(ui::Rect()), board_(std::move(board)), isTeacher_(isTeacher), isStudent_(isStudent) {}

DoodleMainView::~DoodleMainView() = default;

// Builds the view tree, then the sender, then the save queue. The colours must be set before
// setEraserEnabled(false), which copies defalutColor_ into brushColor_, and the student's orange
// comes last so that it replaces the black default.
void DoodleMainView::init() {
    View::init();
    setBackgroundColor(ui::Color::clear());
    // Becomes part of the type number of sent strokes by OR, so a teacher's strokes carry bit 1
    // and those of everyone else leave it clear. isStudent_ is a separate flag and plays no part
    // here.
    roleType_ = isTeacher_ ? 1 : 0;
    brushWidth_ = 4;
    drawTypeNumber_ = 4;
    colorNumber_ = kColorBlack;
    defalutColor_ = brushColor_ = ui::Color::black();

    // The scroll view holds the content size and scroll offset. The drawing layer is its sibling,
    // not its child, so scrolling the container does not by itself move the strokes. Both have
    // interaction switched off to leave touches to this view's own handlers.
    mainContainer_ = ui::ScrollView::create(bounds());
    mainContainer_->setUserInteractionEnabled(false);
    mainContainer_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    addSubview(mainContainer_);
    teaImageView_ = DoodleDrawView::create(bounds(), board_);
    teaImageView_->setBackgroundColor(ui::Color::clear());
    teaImageView_->setUserInteractionEnabled(false);
    teaImageView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    teaImageView_->setPageId(0);
    addSubview(teaImageView_);

    setEraserEnabled(false);
    sendOperator_ = SendOperator::create(board_);
    if (isStudent_) selectOrangeColor();
    // The queue is serial, so strokes are stored in the order they were finished.
    // restorePageStrokes also depends on this when it waits for earlier saves.
    saveImageQueue_ = pf::DispatchQueue::serial("cn.brelo.kvr.saveImage");
}

// --- Set-up ---

void DoodleMainView::setDoodleSize(ui::Size size) {
    // Layout may report the same size repeatedly; returning early avoids resetting the content
    // size and the layer's frame for nothing.
    if (size.width == lastSize_.width && size.height == lastSize_.height) return;
    lastSize_ = size;
    mainContainer_->setContentSize(size);
    teaImageView_->setFrame(ui::Rect(0, 0, size.width, size.height));
}

void DoodleMainView::setContentOffsetWithAnimated(ui::Point offset, bool) {
    // The largest offset that still fills the view. With content 3000 high in a view 1000 high it
    // is 2000, so a request for 2500 stops at 2000.
    const double end = mainContainer_->contentSize().height - bounds().size.height;
    if (offset.y > end) offset.y = end;
    mainContainer_->setContentOffsetAnimated(offset, true);
}

// --- Tools ---

void DoodleMainView::applyColor(const ui::Color& color, std::uint64_t code) {
    // Both colours change together: brushColor_ is what the next stroke uses, and defalutColor_ is
    // what selectDoodle and switching the eraser off go back to. The code is kept apart because
    // sent strokes carry it instead of the colour value.
    brushColor_ = defalutColor_ = color;
    colorNumber_ = code;
}

void DoodleMainView::selectRedColor() { applyColor(ui::Color::fromRGB(0xFF0000), kColorRed); }
void DoodleMainView::selectBlackColor() { applyColor(ui::Color::fromRGB(0x000000), kColorBlack); }
void DoodleMainView::selectBlueColor() { applyColor(ui::Color::fromRGB(0x0000FF), kColorBlue); }
void DoodleMainView::selectGreenColor() { applyColor(ui::Color::fromRGB(0x00FF00), kColorGreen); }
void DoodleMainView::selectOrangeColor() { applyColor(ui::Color::fromRGB(0xE58945), kColorOrange); }

void DoodleMainView::setCurrentBrushColor(const ui::Color& color) { brushColor_ = defalutColor_ = color; }

void DoodleMainView::selectDoodle() {
    // A plain assignment, not an OR, so whatever tool bits were set before are dropped.
    drawTypeNumber_ = 4;
    teaImageView_->setMode(0);
    brushColor_ = defalutColor_;
}

// Switching on adds the eraser bit to the tool number and switching off removes just that bit, so
// the tool chosen before is still there afterwards. The pen colour is parked in defalutColor_ in
// the meantime.
void DoodleMainView::setEraserEnabled(bool on) {
    if (on) {
        // A second switch-on keeps the pen colour to return to.
        if (!isErasureStatus_) defalutColor_ = brushColor_;
        isErasureStatus_ = true;
        teaImageView_->setMode(1);
        // Eraser strokes take the layer's own background colour, which init sets to clear, in
        // place of the pen colour.
        brushColor_ = teaImageView_->backgroundColor();
        drawTypeNumber_ |= static_cast<std::uint64_t>(DoodleAction::kTypeEraser);
        // The cursor image is created the first time the eraser is switched on and reused from
        // then on. Until that moment the pointer is null, which is why other methods test it
        // before use. It starts hidden and appears at touch-down.
        if (!drawEraserImageView_) {
            drawEraserImageView_ = ui::ImageView::create(ui::Rect(0, 0, kDoodleEraserCursorSide, kDoodleEraserCursorSide));
            drawEraserImageView_->setImage(BaseHelper::themeImageWithImageName("drawEraser"));
            drawEraserImageView_->setUserInteractionEnabled(false);
            drawEraserImageView_->setHidden(true);
            addSubview(drawEraserImageView_);
        }
    } else {
        isErasureStatus_ = false;
        brushColor_ = defalutColor_;
        drawTypeNumber_ &= ~static_cast<std::uint64_t>(DoodleAction::kTypeEraser);
        if (drawEraserImageView_) drawEraserImageView_->setHidden(true);
    }
}

void DoodleMainView::clearButtonClick() {
    // The alert is held in a member until a button is pressed, and the answer comes back through
    // alertViewClickedButtonAtIndex. Nothing is cleared before that.
    clearAlert_ = KVRAlertView::initWithTitleMessageDelegateCancelButtonTitleOtherButtonTitles(
        std::string("提示"), "确定清空吗?", std::static_pointer_cast<DoodleMainView>(sharedView()), "取消", {"确定"});
    clearAlert_->show();
}

void DoodleMainView::alertViewClickedButtonAtIndex(KVRAlertView&, long buttonIndex) {
    clearAlert_.reset();
    if (buttonIndex != 1) return;  // 0 is "取消", 1 the one other button "确定"
    // The page is read once, when the user confirms, so the host and the sender are given the same
    // page even if the host's handler changes the board's page.
    const std::int32_t page = board_->pageId();
    if (auto host = handleDelegate()) host->cleanImages(page);
    sendOperator_->clean(page);
}

// --- Local strokes ---

void DoodleMainView::touchesBeganWithEvent(const ui::TouchSet& touches, ui::Event* event) {
    // The event counts all current touches, while the set may hold just those that changed, so the
    // event is preferred when present. With a second finger down the count is 2 and no stroke is
    // begun.
    touches_ = event ? event->allTouches().size() : touches.size();
    if (touches_ != 1 || touches.empty()) return;
    touchBeganTime_ = pf::Clock::monotonic();
    // Stays true until the first move. While it is set, nothing has been drawn and a lift may
    // still count as a tap.
    touchBegan_ = true;
    const ui::Point point = (*touches.begin())->locationInView(teaImageView_.get());
    // Must run before the next call, which builds the outgoing action from the point list created
    // here. The two objects exist as a pair, so the move and end handlers test just the point list
    // before using both.
    localBeginDrawWithPoint(point);
    mtcBeginDrawWithDrawPointModelList(currentDawPointModelList_);
    if (auto host = handleDelegate()) host->hideDoodleImage();
    showEraserAt(point, currentDawPointModelList_->drawTypeIs(DoodleAction::kTypeEraser));
}

void DoodleMainView::localBeginDrawWithPoint(ui::Point point) {
    auto stroke = DrawPointModelList::createDrawPointModelListWithStartPoint(point);
    stroke->setLineColor(brushColor_);
    stroke->setLineWidth(brushWidth() / 1000 * teaImageView_->bounds().size.width);
    stroke->setDrawType(drawTypeNumber_);
    stroke->setIsErasureStatus(isErasureStatus_);
    stroke->setScreenIsHorizontal(teaImageView_->screenIsHorizontal());
    stroke->setCanveViewSize(teaImageView_->canveViewSize());
    // The bounding box starts as the single start point, and localMoveDrawWithPoint widens it for
    // shapes.
    stroke->setMinDrawPoint(point);
    stroke->setMaxDrawPoint(point);
    currentDawPointModelList_ = stroke;
    stroke->setPageId(static_cast<std::uint64_t>(board_->pageId()));
}

// A stroke is a drag: the layer takes it at the finger's first move, so a tap draws nothing.
void DoodleMainView::localStartDrawing() {
    const auto& stroke = currentDawPointModelList_;
    // Repaints cached strokes if the layer was wiped, before the new stroke is added, so that a
    // later restore does not run in the middle of it.
    restoreCacheData();
    teaImageView_->addShownStroke(stroke);
    teaImageView_->beginDrawWithPointAndPointList(stroke->startPoint(), stroke);
}

// Builds the outgoing twin of the local stroke. Nothing is sent here: points collect in
// agoreCurrentAction_ until endTrack hands over the whole stroke.
void DoodleMainView::mtcBeginDrawWithDrawPointModelList(const std::shared_ptr<DrawPointModelList>& stroke) {
    auto action = DoodleAction::create();
    action->setActionType(static_cast<std::int64_t>(teaImageView_->mode()));
    action->setPageId(board_->pageId());
    // Sent as a fraction of the width, 0.004 for brush width 4, and not as the local line width,
    // so it does not depend on this screen's size.
    action->setWidth(brushWidth() / 1000);
    action->setPointsArr(std::vector<PositionObject>{});
    // Role, colour and tool share one integer by OR, so their bit ranges must not overlap or the
    // parts could not be told apart again.
    action->setType(static_cast<std::int64_t>(roleType_ | colorNumber_ | drawTypeNumber_));
    // The view size goes along with the point because a position in local coordinates means
    // nothing without the size it was measured against.
    action->addPointAndOriginalViewSize(stroke->startPoint(), bounds().size);
    agoreCurrentAction_ = action;
}

void DoodleMainView::touchesMovedWithEvent(const ui::TouchSet& touches, ui::Event* event) {
    touches_ = event ? event->allTouches().size() : touches.size();
    if (touches_ != 1 || touches.empty() || !currentDawPointModelList_) return;
    // The first move starts the stroke on the layer, and this has to happen before
    // localMoveDrawWithPoint adds to it. Clearing the flag afterwards makes it happen once per
    // stroke.
    if (touchBegan_) localStartDrawing();
    touchBegan_ = false;
    // Moves the start a full day into the past, so the time since touch-down can no longer pass as
    // a short tap.
    touchBeganTime_ = pf::Clock::monotonic() - kDoodleOneDay;
    const ui::Point point = (*touches.begin())->locationInView(teaImageView_.get());
    if (drawEraserImageView_ && !drawEraserImageView_->isHidden()) drawEraserImageView_->setCenter(point);
    localMoveDrawWithPoint(point);
    agoreCurrentAction_->addPointAndOriginalViewSize(point, bounds().size);
    if (auto host = handleDelegate()) host->drawWithStatus(0);
}

void DoodleMainView::localMoveDrawWithPoint(ui::Point point) {
    auto& stroke = currentDawPointModelList_;
    auto model = LocalDrawModel::createLocalDrawModelWithPointAndScreen(point, teaImageView_->screenIsHorizontal());
    if (doodleIsShapeOnly(stroke->drawType())) {
        // A shape is fixed by its start point and the latest point, so the list is cut to one
        // entry instead of growing. The box still covers every position passed: from (10,10) to
        // (50,40) and back to (30,20), the list holds (30,20) while the box stays (10,10) to
        // (50,40).
        stroke->points().assign(1, model);
        const ui::Point lo = stroke->minDrawPoint(), hi = stroke->maxDrawPoint();
        stroke->setMinDrawPoint({std::min(lo.x, point.x), std::min(lo.y, point.y)});
        stroke->setMaxDrawPoint({std::max(hi.x, point.x), std::max(hi.y, point.y)});
    } else {
        // Freehand strokes need the whole path, so every point is kept.
        stroke->points().push_back(model);
    }
    teaImageView_->moveDrawWithPointAndPointList(point, stroke);
}

void DoodleMainView::touchesEndedWithEvent(const ui::TouchSet& touches, ui::Event* event) {
    touches_ = event ? event->allTouches().size() : touches.size();
    if (touches_ != 1 || touches.empty() || !currentDawPointModelList_) return;
    showEraserAt({}, false);
    if (touchBegan_) {
        // A touch that never moved is no stroke; a short one is a tap on the board.
        const bool tap = pf::Clock::monotonic() - touchBeganTime_ <= kBoardClickSeconds;
        // Both halves of the stroke are dropped together, so nothing is saved or sent and a stray
        // later move finds no stroke to extend.
        currentDawPointModelList_ = nullptr;
        agoreCurrentAction_ = nullptr;
        auto host = handleDelegate();
        if (host && tap) host->drawBoardClick();
        // Undoes the hideDoodleImage of touch-down. Both exits, tap and finished stroke, must do
        // this or the host's image would stay hidden.
        if (host) host->showDoodleImage();
        return;
    }
    const ui::Point point = (*touches.begin())->locationInView(teaImageView_.get());
    // Read again because the orientation may have changed since touch-down, and the save that
    // follows takes the stroke with its final value.
    currentDawPointModelList_->setScreenIsHorizontal(teaImageView_->screenIsHorizontal());
    teaImageView_->endDrawWithPoint(point);
    saveDrawDataWithDrawData(currentDawPointModelList_);
    // The lifting point has to be added before endTrack, which hands the action over for sending.
    agoreCurrentAction_->addPointAndOriginalViewSize(point, bounds().size);
    endTrack();
    if (auto host = handleDelegate()) host->showDoodleImage();
}

void DoodleMainView::saveDrawDataWithDrawData(const std::shared_ptr<DrawPointModelList>& stroke) {
    // The task is built here, on the calling thread, and only its execution is queued. Local
    // strokes and received ones share this path, and therefore one order of saving.
    saveImageQueue_->async(teaImageView_->saveTaskWithRoleTypeAndPointList(kDoodleSaveRoleType, stroke));
}

void DoodleMainView::endTrack() { sendOperator_->doDoodle(agoreCurrentAction_); }

// The point counts only when showing; callers that hide pass an empty one. Bringing the cursor to
// the front keeps it above subviews added after it.
void DoodleMainView::showEraserAt(ui::Point point, bool show) {
    if (!drawEraserImageView_) return;
    if (show) {
        drawEraserImageView_->setCenter(point);
        bringSubviewToFront(drawEraserImageView_);
    }
    drawEraserImageView_->setHidden(!show);
}

// --- Layer state ---

void DoodleMainView::cleanImage() {
    // Wipes the visible layer but leaves the cache alone, so restoreCacheData can bring the
    // strokes back before the next one is drawn.
    teaImageView_->clean();
    hasClean_ = true;
}

void DoodleMainView::cleanLocalDrawData() {
    teaImageView_->clean();
    // Unlike cleanImage, this also drops the current page from the cache, so a later restore does
    // not bring back its strokes. The host reloads its image after the cache has changed, not
    // before.
    teaImageView_->removeCurPageCacheData();
    if (auto host = handleDelegate()) host->reloadDoodleImage();
    hasClean_ = true;
}

void DoodleMainView::removeAllCacheData() {
    teaImageView_->clean();
    teaImageView_->removeAllCacheData();
}

void DoodleMainView::restoreCacheData() {
    // Repaints at most once per wipe, so strokes already on the layer are not painted a second
    // time. Callers can therefore call it before every stroke at little cost.
    if (!hasClean_) return;
    teaImageView_->restoreCacheDataWithRoleTypePageIdIsNeedRepairDrawData(-1, board_->pageId(), !isTeacher_);
    hasClean_ = false;
}

void DoodleMainView::recordCleanCommandWithPage(std::int32_t pageId) { sendOperator_->cleanWithoutSend(pageId); }

// --- Pages, scroll, orders, photos ---

void DoodleMainView::setPageId(std::int32_t pageId) {
    // A new page starts at the top. The board and the layer must be given the same number, since
    // new strokes take their page from the board while the layer draws for its own.
    mainContainer_->setContentOffset({0, 0});
    board_->setPageId(pageId);
    teaImageView_->setPageId(pageId);
}

// Tells the sender about a page change without switching this view; setPageId does that. The
// second form goes to the sender's variant that sends no command.
void DoodleMainView::tellSelectPage(std::int32_t pageId) { sendOperator_->selectPage(pageId); }
void DoodleMainView::tellSelectPageNoSendCmd(std::int32_t pageId) { sendOperator_->selectPageNoSendCmd(pageId); }

void DoodleMainView::tellScrollOffSet() {
    const auto span = static_cast<float>(mainContainer_->contentSize().height - mainContainer_->bounds().size.height);
    // The position is sent as a share of the scrollable height, so it fits other screen sizes:
    // offset 500 with content 3000 in a view 1000 high gives 500 / 2000 = 0.25. When content and
    // view are equally high the division by zero yields infinity or NaN, and the next line then
    // sends nothing.
    const float fraction = static_cast<float>(mainContainer_->contentOffset().y) / span;
    if (!std::isfinite(fraction)) return;
    sendOperator_->scrollContentOffsetPageId(fraction, static_cast<std::uint64_t>(board_->pageId()));
}

void DoodleMainView::tellState(std::int32_t order) { sendOperator_->sendState(order); }
void DoodleMainView::tellStateAndUserUri(std::int32_t order, const std::string& account) {
    sendOperator_->sendStateAndUserUri(order, account);
}
void DoodleMainView::sendImageUrl(const std::string& url) { sendOperator_->sendImageUrl(url); }
void DoodleMainView::sendPageAndImagesUserUri(const std::string& list, const std::string& account) {
    // The page is the board's at the moment of the call, so a caller that means another page has
    // to switch first.
    sendOperator_->sendImageWithUrlsPageUserUri(list, static_cast<std::uint64_t>(board_->pageId()), account);
}
void DoodleMainView::sendImageToTeacherWithImageUrl(const std::string& url) {
    sendOperator_->sendImageToTeacherWithImageUrl(url);
}
void DoodleMainView::teacherConfirmRecieveImageOrNotWithRecieveImageUrlPageIdAndAccount(bool accepted,
                                                                                      const std::string& url,
                                                                                      std::int64_t pageId,
                                                                                      const std::string& account) {
    sendOperator_->teacherConfirmRecieveImageOrNotWithRecieveImageUrlPageIdAndAccount(accepted, url, pageId, account);
}
void DoodleMainView::stopRecord() { sendOperator_->stopRecord(); }

// --- Quizzes ---

bool DoodleMainView::publishExamWithPublishExamModel(const std::shared_ptr<PublishExamModel>& exam) {
    return sendOperator_->publishExamWithPublishExamModel(exam);
}

bool DoodleMainView::publishExamWithUserUriPublishExamModel(const std::string& account,
                                                            const std::shared_ptr<PublishExamModel>& exam) {
    // An exam addressed to one user needs a target. With an empty account the attempt is logged
    // and false is returned before the sender is involved, so the caller sees the same result as
    // for a failed send.
    if (NSStringCategory::isNullOrEmpty(account)) {
        LogService::saveLocalLogWithLevelModuleKeywordText(kDoodleLogLevel, kDoodleLogModule, "publishExamError",
                                                           "没有用户目标");
        return false;
    }
    return sendOperator_->publishExamWithUserUriPublishExamModel(account, exam);
}

bool DoodleMainView::republishExamWithUserUriPublishExamModel(const std::string& account,
                                                              const std::shared_ptr<PublishExamModel>& exam) {
    if (NSStringCategory::isNullOrEmpty(account)) {
        LogService::saveLocalLogWithLevelModuleKeywordText(kDoodleLogLevel, kDoodleLogModule, "republishExamError",
                                                           "没有用户目标");
        return false;
    }
    return sendOperator_->republishExamWithUserUriPublishExamModel(account, exam);
}

bool DoodleMainView::sendMyExamAnswerToTeacherWithReplyExamModel(const std::shared_ptr<ReplyExamModel>& reply) {
    return sendOperator_->sendMyExamAnswerToTeacherWithReplyExamModel(reply);
}

bool DoodleMainView::requireStudentResendAnswerWithExamOrder(std::uint64_t examOrder) {
    return sendOperator_->requireStudentResendAnswerWithExamOrder(examOrder);
}

bool DoodleMainView::publishExamResultWithExamResult(const std::shared_ptr<ExamResultModel>& result) {
    return sendOperator_->publishExamResultWithExamResult(result);
}

bool DoodleMainView::exitExamWithCourseIdExamOrderOnlineUsersPageId(const std::string& courseId,
                                                                    std::uint64_t examOrder,
                                                                    const ExamModuleData::OnlineUsers& onlineUsers,
                                                                    std::uint64_t pageId) {
    return sendOperator_->exitExamWithCourseIdExamOrderOnlineUsersPageId(courseId, examOrder, onlineUsers, pageId);
}

// --- Received commands ---

void DoodleMainView::proDoodleAction(const std::shared_ptr<DoodleAction>& stroke) {
    // Cached strokes go back first, as for a local stroke. The layer may return nothing for an
    // action, and then there is nothing to store.
    restoreCacheData();
    if (auto drawn = teaImageView_->drawViewProDoodleAction(stroke)) saveDrawDataWithDrawData(drawn);
}

void DoodleMainView::srcollAction(float fraction) {
    // Only a position on the page: a finite fraction of its scrollable height.
    if (!std::isfinite(fraction) || fraction < 0 || fraction > 1) return;
    if (auto host = handleDelegate()) host->recieveScroll(fraction);
}

void DoodleMainView::receiveSelectPage(std::int32_t pageId) {
    // The host decides what to do with the page; board_ and the layer stay on the old one until
    // setPageId is called. The delegate is optional, and without one the command is dropped here,
    // as in the other forwarding methods below.
    if (auto host = handleDelegate()) host->receivePageId(pageId);
}

// Replaces a page's strokes with the given list. The empty sync returns once all earlier saves
// have run; otherwise a late one could put an old stroke back after the page was forgotten. Since
// it blocks on saveImageQueue_, this method must not be called from that queue.
void DoodleMainView::restorePageStrokes(std::int32_t pageId,
                                        const std::vector<std::shared_ptr<DoodleAction>>& strokes) {
    // The strokes stored so far are in the cache before it is replaced.
    saveImageQueue_->sync([] {});
    teaImageView_->forgetCachedPage(pageId);
    // Another page may be restored in the background, in which case the visible layer is not wiped
    // and hasClean_ keeps its value.
    const bool shown = pageId == board_->pageId();
    if (shown) teaImageView_->clean();
    for (const auto& stroke : strokes)
        if (auto drawn = teaImageView_->drawViewProDoodleAction(stroke)) saveDrawDataWithDrawData(drawn);
    if (shown) {
        // The strokes were just painted, so a pending restore from an earlier wipe is cancelled;
        // it would paint them again.
        hasClean_ = false;
        if (auto host = handleDelegate()) host->reloadDoodleImage();
    }
}

void DoodleMainView::receiveSelectPageForUserUri(std::int32_t pageId, const std::string& account) {
    if (auto host = handleDelegate()) host->receivePageIdForUserUri(pageId, account);
}

void DoodleMainView::receiveImageUrlAndPageId(const std::string& url, std::int32_t pageId) {
    if (auto host = handleDelegate()) host->receieveImageUrlAndPageId(url, pageId);
}

void DoodleMainView::proImageUrlsUserUri(const std::string& list, const std::string& account) {
    if (auto host = handleDelegate()) host->receieveImageUrlsForUserUri(list, account);
}

void DoodleMainView::recieveImageFromStudentWithImageUrlAddAccount(const std::string& url,
                                                                  const std::string& account) {
    if (auto host = handleDelegate()) host->handleDelegateRecieveImageFromStudentWithImageUrlAndAccount(url, account);
}

void DoodleMainView::recieveTeacherConfirmRecieveImageOrNotWithRecievedImageUrlPageIdAddAccount(
    bool accepted, const std::string& url, std::int64_t pageId, const std::string& account) {
    auto host = handleDelegate();
    if (!host) return;
    // The host hears the decision first, accepted or not, and the image follows as a separate call
    // only on acceptance. The range check comes before the cast because a 64-bit page such as
    // 4294967299 would otherwise shrink to page 3.
    host->handleDelegateTeacherConfirmRecieveImageOrNotWithRecievedAndAccount(accepted, account);
    // A refusal names page -1; a page no board can hold adds nothing either.
    if (accepted && pageId >= 0 && pageId <= std::numeric_limits<std::int32_t>::max())
        receiveImageUrlAndPageId(url, static_cast<std::int32_t>(pageId));
}

void DoodleMainView::cleanImages(std::int32_t which) {
    // Only the host is told, and nothing is sent back. The user's own confirmed clear makes the
    // same host call but also goes through sendOperator_.
    if (auto host = handleDelegate()) host->cleanImages(which);
}

void DoodleMainView::recieveState(std::int32_t order) {
    if (auto host = handleDelegate()) host->recieveState(order);
}

void DoodleMainView::recieveStateAndUserUri(std::int32_t order, const std::string& account) {
    if (auto host = handleDelegate()) host->recieveStateAndUserUri(order, account);
}

void DoodleMainView::receiveTeacherExam(const std::shared_ptr<PublishExamModel>& exam) {
    if (auto host = handleDelegate()) host->receiveTeacherExam(exam);
}

void DoodleMainView::receiveStudentAnswer(const std::shared_ptr<ReplyExamModel>& reply) {
    if (auto host = handleDelegate()) host->receiveStudentAnswer(reply);
}

void DoodleMainView::receiveExamResult(const std::shared_ptr<ExamResultModel>& result) {
    if (auto host = handleDelegate()) host->receiveExamResult(result);
}

void DoodleMainView::receiveExitExamCmdWithExamOrderPageId(std::uint64_t examOrder, std::uint64_t pageId) {
    if (auto host = handleDelegate()) host->receiveExitExamCmdWithExamOrderPageId(examOrder, pageId);
}

}  // namespace kvr
