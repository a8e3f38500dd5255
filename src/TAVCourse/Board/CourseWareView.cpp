/*
 * Shows one board page at a time beneath a drawing layer and keeps the thumbnail strip, page
 * counter, delegate and shared whiteboard in step with it. CourseWarePageModel holds the lists and
 * the position. Most page moves pass through changeToPage or a kind switch to afterKindSwitch,
 * then updateSelectItemWithPage and setPage, which draws the page, may send the turn and restores
 * its strokes. init must have run before the other methods, since it creates the views and the
 * exam flow they use. Callbacks that can outlive the board hold it weakly.
 */
#include "TAVCourse/Board/CourseWareView.h"

#include <iostream>

#include "Base/BaseHelper/BaseHelper.h"
#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/MyCourseModel.h"
#include "BaseDatas/Model/ParticipantDisplayModel.h"
#include "BaseDatas/Model/ParticipantModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/DoodleMainView.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageDownloader.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "RVUtils/NSCategory/NSObjectRVPerformBlockAfterDelay.h"
#include "TAVCourse/Board/CourseWare.h"
#include "TAVCourse/Board/CourseWareCache.h"
#include "TAVCourse/Board/CourseWaittingView.h"
#include "TAVCourse/Board/CourseWareMiniView.h"
#include "TAVCourse/Quiz/CourseWareViewExamFlow.h"
#include "TAVCourse/Board/CourseWareViewParts.h"

namespace kvr {

namespace {

constexpr std::uint64_t kCourseWareViewLogLevelError = 4;
constexpr std::uint64_t kCourseWareViewLogModule = 2;
// The counter's width is the left gap of 5 plus labels of 40, 15 and 40, so a change here also
// needs new label frames in initUI.
constexpr double kCourseWareViewCounterWidth = 100;
constexpr double kCourseWareViewCounterHeight = 24;
constexpr double kCourseWareViewBackSide = 44;

std::shared_ptr<ui::Label> courseWareViewCounterLabel(const ui::Rect& frame, const std::string& text,
                                                      ui::TextAlignment alignment) {
    auto label = ui::Label::create(frame);
    label->setText(text);
    label->setFont(ui::Font::systemFontOfSize(16));
    label->setTextColor(ui::Color::fromHex("BBBBBB"));
    label->setTextAlignment(alignment);
    return label;
}

// The board's own page view until the page cells are plugged in: the page picture (a web
// address through the image service, a local file only for pages made on this device),
// or white paper.
std::shared_ptr<ui::View> courseWareViewPlainPage(const std::shared_ptr<CourseWare>& page, ui::Size size,
                                                  std::function<void(const std::string&)> loaded) {
    auto view = ui::ImageView::create(ui::Rect(0, 0, size.width, size.height));
    view->setBackgroundColor(ui::Color::white(1));
    view->setContentMode(ui::ContentMode::ScaleAspectFit);
    // With no page or no address the white background is the whole page, and loaded is never
    // called.
    if (!page || page->url().empty()) return view;
    if (page->isLocal()) {
        auto image = ui::Image::imageWithContentsOfFile(page->url());
        view->setImage(image);
        // This runs before the function returns, so the caller has no cell yet when it hears the
        // result. An empty string means success.
        if (loaded) loaded(image ? "" : "no file");
    } else if (CourseWare::isRemoteAddress(page->url())) {
        ui::ImageDownloader::setImageWithURLPlaceholderImageOptionsCompleted(
            view, page->url(), nullptr, 0,
            [loaded](const std::shared_ptr<ui::Image>& image, const std::string& error, ui::ImageCacheType,
                     const std::string&) {
                // A missing picture is given a text even when the downloader reports no error,
                // because the receiver reads an empty string as success.
                if (loaded) loaded(image ? "" : (error.empty() ? "no picture" : error));
            });
    }
    return view;
}

}  // namespace

std::shared_ptr<CourseWareView> CourseWareView::initCourseModel(const std::shared_ptr<MyCourseModel>& course,
                                                                Environment env) {
    // A missing course, or one without an id, gives an empty course id instead of failing.
    const std::string id = course ? course->courseId().value_or("") : std::string();
    return ui::make<CourseWareView>(id, false, course, std::move(env));
}

std::shared_ptr<CourseWareView> CourseWareView::initCourseId(const std::string& courseId, Environment env) {
    return initCourseIdIsPlayback(courseId, false, std::move(env));
}

std::shared_ptr<CourseWareView> CourseWareView::initCourseIdIsPlayback(const std::string& courseId, bool isPlayBack,
                                                                       Environment env) {
    return ui::make<CourseWareView>(courseId, isPlayBack, nullptr, std::move(env));
}

// pages_ reads the sheet count from board_, and board_ reads env_, so these members must stay
// declared in that order in the class.
CourseWareView::CourseWareView(std::string courseId, bool isPlayBack, std::shared_ptr<MyCourseModel> course,
                               Environment env)
    : View(ui::Rect()),
      courseId_(std::move(courseId)),
      isPlayBack_(isPlayBack),
      courseModel_(std::move(course)),
      env_(std::move(env)),
      board_(env_.board ? env_.board : DoodleMainManager::shareDoodleMainManager()),
      pages_(board_->whiteBoardCount()) {}

CourseWareView::~CourseWareView() {
    // The whiteboard may be shared and may already serve another course. Its id is cleared only
    // while it still names this one, so closing an old board leaves a newer course alone.
    if (board_->courseId() == courseId_) board_->setCourseId("");
    std::cout << "dealloc" << std::endl;
}

void CourseWareView::init() {
    View::init();
    setBackgroundColor(ui::Color::clear());
    board_->setPageId(0);
    board_->setCourseId(courseId_);
    examFlow_ = CourseWareViewExamFlow::create(std::static_pointer_cast<CourseWareView>(sharedView()));
    // pages_ is a member of this view, so an observer holding the view strongly would form a cycle
    // and the destructor would never run.
    std::weak_ptr<CourseWareView> weak = std::static_pointer_cast<CourseWareView>(sharedView());
    pages_.setPageTypeObserver([weak](std::int64_t kind) {
        auto self = weak.lock();
        if (self && self->courseWareMiniView_) self->courseWareMiniView_->setPageType(kind);
    });
    initUI();
    // Has to follow initUI, which creates drawMainView_.
    board_->setDoodleMainView(drawMainView_);
}

std::shared_ptr<UserModel> CourseWareView::currentUser() const {
    // A currentUser function in the environment takes precedence over the global user, and it is
    // asked on each call, so a change of user is seen at once.
    return env_.currentUser ? env_.currentUser() : VNTGlobal::sharedVNTGlobal()->userModel();
}

std::string CourseWareView::cacheIdentity() const {
    auto user = currentUser();
    // Without a user the saved page is filed under "0", so everyone without a user shares one
    // record per course.
    return user ? user->getUserId() : std::string("0");
}

bool CourseWareView::userIsTeacher() const {
    auto user = currentUser();
    // Without a user this is false, as it is in userIsAssistant, and such a board never sends page
    // turns.
    return user && user->role() == 1;
}

bool CourseWareView::userIsAssistant() const {
    auto user = currentUser();
    return user && user->role() == 3;
}

// Subviews are added from back to front: page, drawing layer, error cover, glass button, back
// button, counter, waiting view, launch cover. The order carries meaning: the glass lies over the
// error cover, so a tap on it can retry a failed page, and the launch cover hides everything until
// the board is ready.
void CourseWareView::initUI() {
    const ui::Rect all = bounds();
    const auto fill = ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight;
    pageHost_ = ui::View::create(all);
    pageHost_->setAutoresizingMask(fill);
    pageHost_->setClipsToBounds(true);
    addSubview(pageHost_);

    const auto user = currentUser();
    // Role 4 is passed as its own flag, beside the teacher flag.
    drawMainView_ = DoodleMainView::initWithRoleCourseId(userIsTeacher(), courseId_, board_, user && user->role() == 4);
    drawMainView_->setFrame(all);
    drawMainView_->setAutoresizingMask(fill);
    drawMainView_->setHandleDelegate(std::static_pointer_cast<CourseWareView>(sharedView()));
    addSubview(drawMainView_);

    errorContainer_ = ui::View::create(all);
    errorContainer_->setAutoresizingMask(fill);
    errorContainer_->setBackgroundColor(ui::Color::rgb255(80, 81, 76));
    errorContainer_->setHidden(true);
    addSubview(errorContainer_);

    std::weak_ptr<CourseWareView> weak = std::static_pointer_cast<CourseWareView>(sharedView());
    glassView_ = ui::Button::create(all);
    glassView_->setAutoresizingMask(fill);
    // The glass is see-through by its colour. Whether it lies over the board is controlled by the
    // hidden flag, which setCanEdit changes.
    glassView_->setBackgroundColor(ui::Color::white(1, 0));
    glassView_->setHidden(true);
    // The view owns the button and the button owns this handler, so a strong capture would keep
    // all three alive.
    glassView_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->glassViewAction();
        },
        ui::ControlEventTouchUpInside);
    addSubview(glassView_);

    backButton_ = ui::Button::create(ui::Rect(all.size.width - kCourseWareViewBackSide, 0, kCourseWareViewBackSide,
                                              kCourseWareViewBackSide));
    // The flexible left margin keeps the button at the right edge when the board gets wider.
    backButton_->setAutoresizingMask(ui::ViewAutoresizingFlexibleLeftMargin);
    backButton_->setImageForState(BaseHelper::themeImageWithImageName("normal_screen_back"), ui::ControlStateNormal);
    backButton_->setHidden(true);
    backButton_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->goBack();
        },
        ui::ControlEventTouchUpInside);
    addSubview(backButton_);

    // A plugged-in maker replaces the built-in strip. Either may leave courseWareMiniView_ null,
    // so its users test it first.
    auto& makeStrip = CourseWareViewParts::shared().makeMiniStrip;
    auto board = std::static_pointer_cast<CourseWareView>(sharedView());
    courseWareMiniView_ = makeStrip ? makeStrip(board) : CourseWareMiniView::makeMiniStripForBoard(board);

    // Centred, with a gap of 5 below: on a 400 by 300 board the counter starts at x 150 and y 271.
    // The flexible margins keep it there as the board resizes.
    pageControl_ = ui::View::create(ui::Rect((all.size.width - kCourseWareViewCounterWidth) / 2,
                                             all.size.height - 5 - kCourseWareViewCounterHeight,
                                             kCourseWareViewCounterWidth, kCourseWareViewCounterHeight));
    pageControl_->setAutoresizingMask(ui::ViewAutoresizingFlexibleLeftMargin | ui::ViewAutoresizingFlexibleRightMargin |
                                      ui::ViewAutoresizingFlexibleTopMargin);
    pageControl_->setHidden(true);
    nowPageLabel_ = courseWareViewCounterLabel(ui::Rect(5, 0, 40, kCourseWareViewCounterHeight), "-",
                                               ui::TextAlignment::Right);
    auto separator = courseWareViewCounterLabel(ui::Rect(45, 0, 15, kCourseWareViewCounterHeight), "/",
                                                ui::TextAlignment::Center);
    allPageLabel_ = courseWareViewCounterLabel(ui::Rect(60, 0, 40, kCourseWareViewCounterHeight), "-",
                                               ui::TextAlignment::Left);
    pageControl_->addSubview(nowPageLabel_);
    pageControl_->addSubview(separator);
    pageControl_->addSubview(allPageLabel_);
    addSubview(pageControl_);

    waittingContainer_ = CourseWaittingView::initWithCourseModelIsPlayback(courseModel_, isPlayBack_);
    waittingContainer_->setFrame(all);
    waittingContainer_->setAutoresizingMask(fill);
    waittingContainer_->setBackgroundColor(ui::Color::white(1));
    waittingContainer_->setClipsToBounds(true);
    waittingContainer_->setHidden(true);
    addSubview(waittingContainer_);

    // Covers the board from the start and stays until setReadyToSatrt fades it out and removes it.
    launchView_ = ui::View::create(all);
    launchView_->setAutoresizingMask(fill);
    launchView_->setBackgroundColor(isPlayBack_ ? ui::Color::white(1) : ui::Color::rgb255(80, 81, 76));
    auto mark = ui::ImageView::create(all);
    mark->setAutoresizingMask(fill);
    mark->setContentMode(ui::ContentMode::Center);
    mark->setImage(BaseHelper::themeImageWithImageName(isPlayBack_ ? "course_loading" : "courseLaunch"));
    launchView_->addSubview(mark);
    addSubview(launchView_);
    bringSubviewToFront(launchView_);
}

void CourseWareView::layoutSubviews() {
    View::layoutSubviews();
    // Before the first page there is nothing to fit; showPageCell reads the host's size itself
    // when a page arrives.
    if (!currentCell_) return;
    // A page is drawn for the size it was made at: a board that changed size (a layout
    // solved after the page arrived, a rotation) makes its page again at the new size.
    const ui::Size size = pageHost_->bounds().size;
    // A zero size is ignored, so a board not yet laid out does not remake its page. showPageCell
    // stores the new size, so the next layout pass finds it equal and only sets the frame.
    if (size.width > 0 && size.height > 0 && (size.width != pageCellSize_.width || size.height != pageCellSize_.height))
        showPageCell();
    else
        currentCell_->setFrame(pageHost_->bounds());
}

// --- Configuration ---

void CourseWareView::setCanEdit(bool on) {
    canEdit_ = on;
    // The glass is out of the way exactly while editing is allowed; otherwise it lies over the
    // drawing layer and passes taps to glassViewAction.
    glassView_->setHidden(on);
}

void CourseWareView::setIsFullScreen(bool on) {
    isFullScreen_ = on;
    examFlow_->setFullScreen(on);
}

ExamModuleData::OnlineUsers CourseWareView::getDictionaryUserArray() const {
    ExamModuleData::OnlineUsers users;
    for (const auto& member : userArray_) {
        // Members without display data have no id or role to build a key from, so they are left
        // out.
        if (!member || !member->displayModel()) continue;
        const auto& who = member->displayModel();
        // The key joins id and role, so one person present in two roles takes two entries. For a
        // repeated key the later member wins.
        users[UserModel::getUserIdentityRole(who->uid().value_or(""), std::uint64_t(who->role()))] = member;
    }
    return users;
}

void CourseWareView::setUserArrayAndNewUserAndIsLeave(std::vector<std::shared_ptr<ParticipantModel>> users,
                                                      const std::shared_ptr<ParticipantModel>& user, bool isLeave) {
    userArray_ = std::move(users);
    // The dictionary is filled from the array once, on the first call. After that only the single
    // user passed in changes it, while userArray_ is replaced each time.
    if (!userDictionaryBuilt_) {
        userDictionaryBuilt_ = true;
        userDictionary_ = getDictionaryUserArray();
    }
    if (user && user->displayModel()) {
        const auto& who = user->displayModel();
        // The key must be built the same way as in getDictionaryUserArray, or a member who leaves
        // would not be found. A member already listed keeps the existing entry on joining again.
        const std::string key = UserModel::getUserIdentityRole(who->uid().value_or(""), std::uint64_t(who->role()));
        // A member who left no longer counts in the quiz totals.
        if (isLeave)
            userDictionary_.erase(key);
        else
            userDictionary_.emplace(key, user);
    }
    // The whiteboard keeps its own copy: hand it the current one.
    drawMainView_->setOnlineUsers(userDictionary_);
}

void CourseWareView::setReadyToSatrt(bool ready) {
    if (!ready) return;
    // The fade is held by the cover's layer, which the board holds: capturing the board
    // strongly would keep both alive when the board goes before the fade ends.
    std::weak_ptr<CourseWareView> weak = std::static_pointer_cast<CourseWareView>(sharedView());
    NSObjectRVPerformBlockAfterDelay::performBlockAfterDelay(
        nullptr,
        [weak] {
            auto self = weak.lock();
            auto cover = self ? self->launchView_ : nullptr;
            // Stops when the board is gone or when an earlier call has already removed the cover,
            // so calling this twice does no harm.
            if (!cover) return;
            std::weak_ptr<ui::View> weakCover = cover;
            ui::View::animateWithDurationAnimationsCompletion(
                kLaunchFadeDuration, [cover] { cover->setAlpha(0); },
                [weak, weakCover](bool) {
                    auto c = weakCover.lock();
                    if (!c) return;
                    c->removeFromSuperview();
                    // The member is cleared only if it still holds the cover that was faded.
                    if (auto self = weak.lock(); self && self->launchView_ == c) self->launchView_.reset();
                });
        },
        kLaunchFadeDelay);
}

// --- Loading the lists ---

void CourseWareView::resetTeacherDataAndAssistantAndCamera(const CourseWarePageModel::Items& teacher,
                                                           const CourseWarePageModel::Items& assistant,
                                                           const CourseWarePageModel::Items& camera) {
    // The assistant and photo lists must be in place before resetData runs, because the assistant
    // count is part of each teacher page's id.
    pages_.resetTeacherDataAndAssistantAndCamera(teacher, assistant, camera);
    resetData(teacher);
}

void CourseWareView::resetData(const CourseWarePageModel::Items& teacher) {
    pages_.resetData(teacher);
    // Picks the list and a valid index from the new data. Everything below reads that state, so
    // nothing that uses the current page may move above it.
    configData();
    // The page now shown is the page strokes and page syncs name, before any turn.
    if (pages_.nowPageIsValid() && !isPlayBack_) {
        // The id can change although the index did not: teacher index 0 moves from id 0 to id 2
        // once two assistant pages are loaded.
        const std::int32_t shown = pages_.getNowPageForDoodle();
        if (board_->pageId() != shown) drawMainView_->setPageId(shown);
    }
    // The strip receives the global id of the list's first page, not of the page now shown.
    if (courseWareMiniView_)
        courseWareMiniView_->loadDataAndDoodlePage(pages_.dataSource(), pages_.getNowPageForDoodleWithPage(0));
    reloadData();
    setPageUI(pages_.nowPage());
}

void CourseWareView::configData() {
    // The model refuses when no kind is set and there are no teacher pages. Id 0 is then the first
    // assistant page, or the first paper sheet if there are none. changeToPage comes back here
    // through afterKindSwitch, but by then a kind is set, so the recursion ends.
    if (!pages_.configData()) changeToPage(0);
}

std::shared_ptr<CourseWare> CourseWareView::currentPage() const {
    // Covers the index -1 of an empty photo list as well as an empty dataSource.
    if (!pages_.nowPageIsValid()) return nullptr;
    return pages_.dataSource()[std::size_t(pages_.nowPage())];
}

bool CourseWareView::hasCourseData() const {
    // The list accessors are not const, though they are only read here. Paper and photos do not
    // count as course data.
    auto& p = const_cast<CourseWarePageModel&>(pages_);
    return !p.imageArray().empty() || !p.assistantArray().empty();
}

// --- Showing pages ---

void CourseWareView::showPageCell() {
    // The old cell goes first, so when there is no valid page the host is left empty instead of
    // showing the previous page.
    if (currentCell_) currentCell_->removeFromSuperview();
    currentCell_.reset();
    auto page = currentPage();
    if (!page) return;
    // The mark is taken off before the command is recorded, so remaking the cell, for instance
    // after a resize, does not record a second clear.
    if (page->needSetCleanCommand()) {
        page->setNeedSetCleanCommand(false);
        recordCleanCommandWithPage(pages_.getNowPageForDoodle());
    }
    std::weak_ptr<CourseWareView> weak = std::static_pointer_cast<CourseWareView>(sharedView());
    // During playback a failed picture does not raise the error cover, and a loaded one does not
    // lower it.
    const bool reportLoads = !isPlayBack_;
    auto loaded = [weak, reportLoads](const std::string& error) {
        auto self = weak.lock();
        if (!self || !reportLoads) return;
        if (error.empty())
            self->hideErrorView();
        else
            self->showErrorView();
    };
    const ui::Size size = pageHost_->bounds().size;
    // Stored before the cell is made, because layoutSubviews compares against it to decide whether
    // the cell is out of date.
    pageCellSize_ = size;
    auto& make = CourseWareViewParts::shared().makePageCell;
    // A plugged-in maker also gets the global id and the playback flag; the plain page needs
    // neither.
    currentCell_ = make ? make(page, size, pages_.getNowPageForDoodle(), isPlayBack_, loaded)
                        : courseWareViewPlainPage(page, size, loaded);
    if (!currentCell_) return;
    currentCell_->setFrame(pageHost_->bounds());
    pageHost_->addSubview(currentCell_);
    // The drawing layer takes the same size as the page, so strokes and picture share one area.
    drawMainView_->setDoodleSize(size);
}

void CourseWareView::setNeedInsertCleanCommand(bool need) {
    pages_.setNeedInsertCleanCommand(need);
    // A continued recording clears each page where it is first shown again. The page on
    // screen is shown again now, at the moment of continuing: its cell may be made only
    // after the teacher has drawn on it (on the way back to it), and a clear recorded then
    // wiped those new strokes from the replay.
    auto page = currentPage();
    if (!page || !page->needSetCleanCommand()) return;
    // Without this, the next showPageCell for this page would record the clear again.
    page->setNeedSetCleanCommand(false);
    recordCleanCommandWithPage(pages_.getNowPageForDoodle());
}

void CourseWareView::setPageUI(std::int64_t index) {
    const auto count = static_cast<std::int32_t>(pages_.dataSource().size());
    // People see pages counted from one and the delegate gets the raw index: index 2 of 8 shows
    // "3" and "8" but is reported as 2. An empty photo list has index -1 and shows "0".
    nowPageLabel_->setText(std::to_string(index + 1));
    allPageLabel_->setText(std::to_string(count));
    tellDelegate([&](CourseWareViewDelegate& d) {
        d.courseWareViewChangeToPageAndAllPage(static_cast<std::int32_t>(index), count);
    });
}

void CourseWareView::setPage(std::int64_t index) {
    // Runs ahead of the range check, so an index out of range still clears the drawing but leaves
    // the current page and counter as they were.
    drawMainView_->cleanImage();
    // The page asked for must be one of the kind's pages.
    if (index < 0 || std::size_t(index) >= pages_.dataSource().size()) return;
    pages_.setNowPageIndex(index);
    setPageUI(index);
    showPageCell();
    const std::int32_t id = pages_.getNowPageForDoodle();
    // Showing the same page again, as after a kind switch that ends on it, sends and stores
    // nothing.
    if (id != lastDoodlePage_) {
        // Only a teacher or assistant who may send announces a turn, and not to the page held in
        // receiveDoodlePage_. If loadCacheData restores page 7, the move to 7 stays silent;
        // nextPage then sets that field to -1 and the turn to 8 is sent.
        if (canSendData_ && (userIsTeacher() || userIsAssistant()) && id != receiveDoodlePage_) {
            std::weak_ptr<DoodleMainView> view = drawMainView_;
            // On the main queue, with the id of this turn: every turn is sent on its own.
            NSObjectRVPerformBlockAfterDelay::performBlockAfterDelay(
                nullptr,
                [view, id] {
                    if (auto v = view.lock()) v->tellSelectPage(id);
                },
                kPageTurnSendDelay);
            // Stored under the same course and identity that loadCacheData reads, so the board can
            // reopen on this page.
            CourseWareCache::setCacheCourseIdAndPage(courseId_, id, cacheIdentity());
        }
        lastDoodlePage_ = id;
        // The drawing layer must know the new id before restoreCacheData below, or it would bring
        // back the strokes of the page just left.
        drawMainView_->setPageId(id);
    }
    // The page's own strokes come back with it, on the board that turned as on a follower.
    drawMainView_->restoreCacheData();
}

void CourseWareView::updateSelectItemWithPage(std::int64_t index) {
    offSetPoint_ = ui::Point();
    setPage(index);
    // Tested after setPage, so the strip selects nothing when the list is empty.
    if (courseWareMiniView_ && pages_.nowPageIsValid())
        courseWareMiniView_->selectItemAtIndexAndDoodlePage(index, pages_.getNowPageForDoodleWithPage(index));
}

void CourseWareView::prevPage() {
    if (pages_.nowPage() > 0) {
        // A turn made by hand is always news to the others, even when it leads back to the page
        // that was last received.
        receiveDoodlePage_ = -1;
        updateSelectItemWithPage(pages_.nowPage() - 1);
    } else {
        BaseHelper::showProgressHudWithText("已经是第一页");
    }
}

void CourseWareView::nextPage() {
    // The validity test comes first because an index of -1 plus one would otherwise pass as page
    // 0.
    if (pages_.nowPageIsValid() && std::size_t(pages_.nowPage() + 1) < pages_.dataSource().size()) {
        receiveDoodlePage_ = -1;
        updateSelectItemWithPage(pages_.nowPage() + 1);
    } else {
        BaseHelper::showProgressHudWithText("已经是最后一页");
    }
}

void CourseWareView::reloadData() {
    showPageCell();
    // Strokes are restored a quarter of a second after the cell is made. The drawing layer is held
    // weakly, so a board closed in that time is not kept alive.
    std::weak_ptr<DoodleMainView> view = drawMainView_;
    NSObjectRVPerformBlockAfterDelay::performBlockAfterDelay(
        nullptr,
        [view] {
            if (auto v = view.lock()) v->restoreCacheData();
        },
        0.25);
}

void CourseWareView::reloadCell() {
    if (!pages_.nowPageIsValid()) return;
    // The stroke pictures are hidden from everyone but the teacher, and from the teacher too while
    // erasing. Index -1 applies this to the whole list.
    setDataDoodleImageHiddenAndPage(isEraser_ || !userIsTeacher(), -1);
    showPageCell();
    if (courseWareMiniView_) courseWareMiniView_->reloadCellDoodleWithPage(pages_.getNowPageForDoodle());
}

void CourseWareView::setDataDoodleImageHiddenAndPage(bool hidden, std::int64_t index) {
    // The list shares its page objects with the model, so the flag stays on a page after a switch
    // to another kind and back. An index past the end changes nothing.
    const auto& list = pages_.dataSource();
    if (list.empty()) return;
    if (index < 0) {
        for (auto& page : list) page->setHiddenDoodleImage(hidden);
    } else if (std::size_t(index) < list.size()) {
        list[std::size_t(index)]->setHiddenDoodleImage(hidden);
    }
}

// --- Kinds ---

void CourseWareView::afterKindSwitch() {
    // Loads the new kind's list and remembered index, and so must come first. The strip is then
    // given the list before updateSelectItemWithPage selects in it, and the delegate is told last,
    // when everything agrees.
    configData();
    reloadData();
    if (courseWareMiniView_)
        courseWareMiniView_->loadDataAndDoodlePage(pages_.dataSource(), pages_.getNowPageForDoodleWithPage(0));
    updateSelectItemWithPage(pages_.nowPage());
    // Read here, not at the start, because configData may settle on another kind. Leaving paper
    // with no earlier courseware kind sets kind 0, which configData turns into a real one where it
    // can.
    const std::int64_t kind = pages_.pageType();
    tellDelegate([kind](CourseWareViewDelegate& d) { d.changePageWithType(kind); });
}

void CourseWareView::changeToDefault() {
    pages_.setPageType(CourseWarePageModel::kKindTeacher);
    backButton_->setHidden(true);
    afterKindSwitch();
}

void CourseWareView::changeToAssistant() {
    pages_.setPageType(CourseWarePageModel::kKindAssistant);
    backButton_->setHidden(true);
    afterKindSwitch();
}

void CourseWareView::changeToPaper(bool on) {
    // Switching off returns to the last courseware kind, teacher or assistant, and not to photos
    // even if they were shown just before.
    pages_.setPageType(on ? CourseWarePageModel::kKindPaper : pages_.lastPageType());
    const auto user = currentUser();
    const bool student = user && user->role() == 4;
    // The button appears only on entering paper, outside full screen and playback, and not for a
    // student in a multi-course lesson.
    backButton_->setHidden(isFullScreen_ || !on || isPlayBack_ || (isMultiCourse_ && student));
    afterKindSwitch();
}

void CourseWareView::changeToCamera(bool on) {
    // With no photos the call does nothing in either direction, so the current kind and its index
    // stay as they are.
    if (pages_.cameraArray().empty()) return;
    pages_.setPageType(on ? CourseWarePageModel::kKindPhoto : pages_.lastPageType());
    const auto user = currentUser();
    const bool student = user && user->role() == 4;
    backButton_->setHidden(isFullScreen_ || !on || isPlayBack_ || (isMultiCourse_ && student));
    afterKindSwitch();
}

void CourseWareView::goBack() {
    // If no courseware kind has been left yet, lastPageType is 0 and the tap has no effect.
    if (pages_.lastPageType() == CourseWarePageModel::kKindTeacher)
        changeToDefault();
    else if (pages_.lastPageType() == CourseWarePageModel::kKindAssistant)
        changeToAssistant();
}

void CourseWareView::changeToPage(std::int64_t pageId) {
    // Follows the id order used by the model. With 2 assistant, 5 teacher and 10 paper pages, id 9
    // becomes paper index 2, the third sheet. An id past the last photo is ignored.
    const auto a = std::int64_t(pages_.assistantArray().size()), t = std::int64_t(pages_.imageArray().size());
    const auto p = std::int64_t(pages_.paperArray().size()), c = std::int64_t(pages_.cameraArray().size());
    if (pageId < 0) return;
    if (pageId < a) {
        // The index is stored before the switch because configData reads it back during the
        // switch. The other branches depend on the same order.
        pages_.setRememberedIndex(CourseWarePageModel::kKindAssistant, pageId);
        changeToAssistant();
    } else if (pageId < a + t) {
        pages_.setRememberedIndex(CourseWarePageModel::kKindTeacher, pageId - a);
        changeToDefault();
    } else if (pageId < a + t + p) {
        pages_.setRememberedIndex(CourseWarePageModel::kKindPaper, pageId - a - t);
        changeToPaper(true);
    } else if (pageId - a - t - p < c) {
        pages_.setRememberedIndex(CourseWarePageModel::kKindPhoto, pageId - a - t - p);
        changeToCamera(true);
    }
}

void CourseWareView::changeToDefaultPageForTeacher() {
    // The assistant count is the id of the first teacher page. When there are no teacher pages it
    // names the first paper sheet.
    const auto first = static_cast<std::int32_t>(pages_.assistantArray().size());
    if (board_->pageId() != first) changeToPage(first);
}

void CourseWareView::changeToDefaultPageForOthers() {
    const auto first = static_cast<std::int32_t>(pages_.assistantArray().size());
    if (board_->pageId() == first) return;
    board_->setPageId(first);
    // Setting this beforehand makes setPage see an unchanged id, so the move is neither sent nor
    // stored. setPage then also skips passing on the id, which is why the whiteboard gets it
    // directly above.
    lastDoodlePage_ = first;
    changeToPage(first);
}

void CourseWareView::reloadDataAndSetFullScreen(bool fullScreen) {
    isFullScreen_ = fullScreen;
    // While no kind is set and the board is not full screen, neither branch applies and the button
    // keeps its state.
    const auto kind = pages_.pageType();
    if (fullScreen || kind == CourseWarePageModel::kKindTeacher || kind == CourseWarePageModel::kKindAssistant)
        backButton_->setHidden(true);
    else if (kind == CourseWarePageModel::kKindPaper || kind == CourseWarePageModel::kKindPhoto)
        backButton_->setHidden(false);
    reloadData();
}

void CourseWareView::setEraserStatus(bool on) {
    // Kept as well as passed on, because reloadCell uses it to decide whether stroke pictures are
    // hidden.
    isEraser_ = on;
    drawMainView_->setEraserEnabled(on);
}

bool CourseWareView::courseWareMiniViewIsShow() const {
    // A board without a strip, or a strip without a view, counts as not shown.
    auto strip = courseWareMiniView_ ? courseWareMiniView_->view() : nullptr;
    return strip && !strip->isHidden();
}

std::shared_ptr<ui::View> CourseWareView::courseWareMiniViewShown() const {
    return courseWareMiniViewIsShow() ? courseWareMiniView_->view() : nullptr;
}

void CourseWareView::showCourseWareMiniView() {
    auto strip = courseWareMiniView_ ? courseWareMiniView_->view() : nullptr;
    if (!strip) return;
    strip->setAlpha(1);
    strip->setHidden(false);
    tellDelegate([](CourseWareViewDelegate& d) { d.toggleCourseWareMiniViewIsShow(true); });
}

void CourseWareView::hideCourseWareMiniView() {
    auto strip = courseWareMiniView_ ? courseWareMiniView_->view() : nullptr;
    if (!strip) return;
    std::weak_ptr<ui::View> weakStrip = strip;
    std::weak_ptr<CourseWareView> weak = sharedAs<CourseWareView>();
    // The strip is hidden only when the fade ends, so it counts as shown for that half second. Its
    // alpha then goes back to 1, and the delegate hears of the change at that point, not at the
    // start.
    ui::View::animateWithDurationAnimationsCompletion(
        0.5, [weakStrip] { if (auto s = weakStrip.lock()) s->setAlpha(0); },
        [weakStrip, weak](bool) {
            if (auto s = weakStrip.lock()) {
                s->setHidden(true);
                s->setAlpha(1);
            }
            if (auto self = weak.lock())
                self->tellDelegate([](CourseWareViewDelegate& d) { d.toggleCourseWareMiniViewIsShow(false); });
        });
}

void CourseWareView::toggleCourseWareMiniView() {
    if (courseWareMiniViewIsShow())
        hideCourseWareMiniView();
    else
        showCourseWareMiniView();
}

void CourseWareView::setWaitHidden(bool hidden) { waittingContainer_->setHidden(hidden); }
void CourseWareView::showWaitWithTips(const std::string& text) { waittingContainer_->setTips(text); }

void CourseWareView::showWaitToClass(const std::shared_ptr<ui::Label>& label) {
    // A null label is allowed: the waiting view is shown and keeps the label it had.
    if (label) {
        label->setText("加载中..");
        waittingContainer_->setTimeLabel(label);
    }
    showWaitToClass();
}

void CourseWareView::showErrorView() {
    auto page = currentPage();
    // The log entry carries the page's own data, or "{}" when no page is current, so a failed load
    // can be traced to its page.
    LogService::saveLocalLogWithLevelModuleKeywordText(kCourseWareViewLogLevelError, kCourseWareViewLogModule,
                                                       "showErrorView", page ? page->toJsonText() : "{}");
    errorContainer_->setHidden(false);
}

void CourseWareView::hideErrorView() { errorContainer_->setHidden(true); }

void CourseWareView::glassViewAction() {
    // With the error cover up, a tap is also a retry: the cell is made again, which loads the
    // picture afresh. The delegate hears the tap in both cases.
    if (!errorContainer_->isHidden()) {
        hideErrorView();
        showPageCell();
    }
    tellDelegate([](CourseWareViewDelegate& d) { d.courseWareViewClick(); });
}

// --- State cache ---

void CourseWareView::loadCacheData() {
    auto record = CourseWareCache::initWithCourseId(courseId_, cacheIdentity());
    // A negative page means there is no saved position, so the board opens on the first teacher
    // page.
    if (record->page() < 0) {
        changeToDefaultPageForTeacher();
    } else {
        // Must be set before changeToPage, so that setPage takes this as a received page and does
        // not send it out as a new turn.
        receiveDoodlePage_ = record->page();
        changeToPage(record->page());
    }
    synchData();
}

// --- Quiz: the controller does the work ---

void CourseWareView::createCourseExamInView(std::uint64_t type, const std::shared_ptr<ui::View>& parent) {
    // The quiz calls from here on go straight to examFlow_, which init creates. The board keeps no
    // quiz state in them.
    examFlow_->createCourseExamInView(type, parent);
}
void CourseWareView::checkCourseExamNotCompleteWithShowInView(const std::shared_ptr<ui::View>& parent) {
    examFlow_->checkCourseExamNotCompleteWithShowInView(parent);
}
void CourseWareView::examPublishForUser(const std::string& account) { examFlow_->examPublishForUser(account); }
void CourseWareView::finishCourseExam() { examFlow_->finishCourseExam(); }
bool CourseWareView::examCancel() { return examFlow_->examCancel(); }
void CourseWareView::receiveTeacherExam(const std::shared_ptr<PublishExamModel>& exam) {
    examFlow_->receiveTeacherExam(exam);
}
void CourseWareView::receiveStudentAnswer(const std::shared_ptr<ReplyExamModel>& reply) {
    examFlow_->receiveStudentAnswer(reply);
}
void CourseWareView::receiveExamResult(const std::shared_ptr<ExamResultModel>& result) {
    examFlow_->receiveExamResult(result);
}
void CourseWareView::receiveExitExamCmdWithExamOrderPageId(std::uint64_t examOrder, std::uint64_t pageId) {
    examFlow_->receiveExitExamCmdWithExamOrderPageId(examOrder, pageId);
}

}  // namespace kvr
